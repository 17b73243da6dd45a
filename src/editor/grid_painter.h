#pragma once

#include <QImage>

#include "editor/polar_grid.h"

namespace rotalux {

// The picture of DrawGrid: on white, the mode's circles and 156 spokes in
// black and every lit LED among the drawn bits as a red cell outlined in
// black. `image` must be kGridImageSize square.
void PaintGrid(QImage& image, const PolarGrid& grid, LanguageMode mode);

}  // namespace rotalux
