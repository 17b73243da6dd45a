#include "theme/theme_colours.h"

#include "theme/contrast.h"

namespace rotalux {

QColor HintColour(const QColor& window) {
  return Legible(Qt::blue, window);
}

GridColours GridColoursOn(const QPalette& palette) {
  const GridColours own;
  if (!IsDark(palette.color(QPalette::Window))) return own;
  const QColor canvas(palette.color(QPalette::Base).rgb());
  return {canvas, Legible(own.lines, canvas), Legible(own.cells, canvas)};
}

}  // namespace rotalux
