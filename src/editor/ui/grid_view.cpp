#include "editor/ui/grid_view.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <optional>

namespace rotalux {

namespace {

void Forward(const GridView::MouseHandler& handler, const QMouseEvent* event) {
  // The pixel under a fractional (scaled) position is the one it falls in.
  if (handler) {
    handler(static_cast<int>(std::floor(event->position().x())),
            static_cast<int>(std::floor(event->position().y())));
  }
}

constexpr char kAccessibleName[] = "Picture editor grid";
constexpr int kCursorPenWidth = 2;

std::optional<CursorStep> StepOf(int key) {
  switch (key) {
    case Qt::Key_Left:
      return CursorStep::Left;
    case Qt::Key_Right:
      return CursorStep::Right;
    case Qt::Key_Up:
      return CursorStep::Up;
    case Qt::Key_Down:
      return CursorStep::Down;
    default:
      return std::nullopt;
  }
}

bool ByKeyboard(Qt::FocusReason reason) {
  return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::ShortcutFocusReason;
}

}  // namespace

GridView::GridView(const GridEditor& editor, QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      image_(kGridImageSize, kGridImageSize, QImage::Format_RGB32) {
  setFixedSize(kGridImageSize, kGridImageSize);
  // Moves arrive also without a button held; the editor draws only during a stroke.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(kAccessibleName);
}

void GridView::Redraw() {
  stale_ = true;
  DescribeCursor();
  update();
}

void GridView::ShowCursor() {
  cursorShown_ = true;
  DescribeCursor();
  update();
}

void GridView::DescribeCursor() {
  setAccessibleDescription(
      QString::fromStdString(CellDescription(editor_.Grid(), editor_.Cursor())));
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

// The screen's density is read at every paint: a window moved to a screen of
// another density is painted again, and Qt 6.4 tells widgets of the change by
// nothing else.
void GridView::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  const int side = qRound(kGridImageSize * ratio);
  if (stale_ || image_.devicePixelRatio() != ratio || image_.width() != side) {
    const GridColours colours = GridColoursOn(palette());
    if (!painter_ || painter_->Mode() != editor_.Mode() || painter_->Side() != side ||
        painter_->Colours() != colours) {
      painter_.emplace(editor_.Mode(), side, colours);
    }
    painter_->Paint(image_, editor_.Grid());
    image_.setDevicePixelRatio(ratio);
    stale_ = false;
  }
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
  if (!cursorShown_ || !hasFocus()) return;
  painter.setPen(QPen(palette().color(QPalette::Highlight), kCursorPenWidth));
  painter.setBrush(Qt::NoBrush);
  painter.drawPolygon(CellPolygon(editor_.Mode(), editor_.Cursor()));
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

void GridView::keyPressEvent(QKeyEvent* event) {
  if (const std::optional<CursorStep> step = StepOf(event->key()); step && onCursorStep) {
    onCursorStep(*step);
  } else if (event->key() == Qt::Key_Space && onToggle) {
    // Held down, the cell would flicker on and off.
    if (!event->isAutoRepeat()) onToggle();
  } else {
    QWidget::keyPressEvent(event);
  }
}

void GridView::focusInEvent(QFocusEvent* event) {
  if (ByKeyboard(event->reason())) cursorShown_ = true;
  update();
}

// Leaving the window for a while keeps the cursor for the return.
void GridView::focusOutEvent(QFocusEvent* event) {
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
    cursorShown_ = false;
  }
  update();
}

}  // namespace rotalux
