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
// drawing than the screen shows. Its colours follow the palette (see
// GridColoursOn), also when the palette or the theme changes.
class GridView : public QWidget {
 public:
  using MouseHandler = std::function<void(int x, int y)>;

  GridView(const GridEditor& editor, QWidget* parent);

  void Redraw();

  MouseHandler onMouseDown;
  MouseHandler onMouseMove;
  MouseHandler onMouseUp;

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const GridEditor& editor_;
  QImage image_;
  // For the editor's mode and the palette's colours; made again when either changes.
  std::optional<GridPainter> painter_;
  bool stale_ = true;
};

}  // namespace rotalux
