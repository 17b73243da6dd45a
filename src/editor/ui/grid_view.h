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
// positions stay those of the 500 x 500 picture. With the focus it hands the
// arrow keys and Space on, and outlines the editor's cell cursor once the
// focus came by keyboard or a key was used on it: a click or the dialog's
// opening shows no cursor.
// Its colours follow the palette (see GridColoursOn), also when the palette
// or the theme changes.
class GridView : public QWidget {
 public:
  using MouseHandler = std::function<void(int x, int y)>;

  GridView(const GridEditor& editor, QWidget* parent);

  void Redraw();
  // After the cursor moved: shows it and tells a screen reader its cell.
  void ShowCursor();

  MouseHandler onMouseDown;
  MouseHandler onMouseMove;
  MouseHandler onMouseUp;
  std::function<void(CursorStep step)> onCursorStep;
  std::function<void()> onToggle;

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void DescribeCursor();

  const GridEditor& editor_;
  QImage image_;
  // For the editor's mode, the screen's density and the palette's colours;
  // made again when any of them changes.
  std::optional<GridPainter> painter_;
  bool stale_ = true;
  bool cursorShown_ = false;
};

}  // namespace rotalux
