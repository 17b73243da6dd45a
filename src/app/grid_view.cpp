/*
 * Shows the editor's grid from a kept image and passes mouse events to the handlers. Nothing here
 * watches the grid, so a change to it shows only after Redraw, which marks the image stale for the
 * next paint. Other paints just copy the image.
 */
#include "app/grid_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace rotalux {

namespace {

void Forward(const GridView::MouseHandler& handler, const QMouseEvent* event) {
  // The pixel under a fractional (scaled) position is the one it falls in.
  if (handler) {
    // A drag can leave the view to the left or top: floor turns -0.5 into -1, outside the image,
    // where a plain cast would give pixel 0.
    handler(static_cast<int>(std::floor(event->position().x())),
            static_cast<int>(std::floor(event->position().y())));
  }
}

}  // namespace

GridView::GridView(const GridEditor& editor, QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      image_(kGridImageSize, kGridImageSize, QImage::Format_RGB32) {
  setFixedSize(kGridImageSize, kGridImageSize);
  // Moves arrive also without a button held; the editor draws only during a stroke.
  setMouseTracking(true);
  // The image covers the whole widget, so Qt need not clear the background before each paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void GridView::Redraw() {
  stale_ = true;
  update();
}

void GridView::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::ThemeChange:
      Redraw();
      break;
    default:
      break;
  }
  QWidget::changeEvent(event);
}

void GridView::paintEvent(QPaintEvent*) {
  if (stale_) {
    const GridColours colours = GridColoursOn(palette());
    // A painter serves one mode and one set of colours, and is kept while both still match.
    if (!painter_ || painter_->Mode() != editor_.Mode() || painter_->Colours() != colours) {
      painter_.emplace(editor_.Mode(), colours);
    }
    painter_->Paint(image_, editor_.Grid());
    stale_ = false;
  }
  QPainter(this).drawImage(0, 0, image_);
}

void GridView::mousePressEvent(QMouseEvent* event) {
  Forward(onMouseDown, event);
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
  Forward(onMouseMove, event);
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
  Forward(onMouseUp, event);
}

}  // namespace rotalux
