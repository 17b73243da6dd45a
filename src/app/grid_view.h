#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

#include "editor/grid_editor.h"
#include "editor/grid_painter.h"

namespace rotalux {

// MainImage of the editor: shows the editor's grid and hands every mouse
// press, move and release on, in image coordinates. The picture is drawn
// again in the next paint after Redraw, so a fast drag never queues more
// drawing than the screen shows. It is drawn in the pixels of the screen the
// view is on (1000 x 1000 at twice the density) and shown 1:1; the mouse
// positions stay those of the 500 x 500 picture.
class GridView : public QWidget {
 public:
  using MouseHandler = std::function<void(int x, int y)>;

  GridView(const GridEditor& editor, QWidget* parent);

  void Redraw();

  MouseHandler onMouseDown;
  MouseHandler onMouseMove;
  MouseHandler onMouseUp;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const GridEditor& editor_;
  QImage image_;
  // For the editor's mode and the screen's density; made again when either changes.
  std::optional<GridPainter> painter_;
  bool stale_ = true;
};

}  // namespace rotalux
