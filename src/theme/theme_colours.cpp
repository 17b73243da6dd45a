#include "theme/theme_colours.h"

#include "theme/contrast.h"

namespace rotalux {

namespace {

// The hints' thin strokes, 11 pixels high and antialiased, seldom show their
// full colour; with this margin the drawn text still reaches kLegibleContrast.
constexpr double kHintContrast = 5.0;

}  // namespace

QColor HintColour(const QColor& window) {
  return Legible(Qt::blue, window, kHintContrast);
}

GridColours GridColoursOn(const QPalette& palette) {
  const GridColours own;
  if (!IsDark(palette.color(QPalette::Window))) return own;
  const QColor canvas(palette.color(QPalette::Base).rgb());
  return {canvas, Legible(own.lines, canvas), Legible(own.cells, canvas)};
}

}  // namespace rotalux
