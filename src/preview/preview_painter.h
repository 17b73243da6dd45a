#pragma once

#include <QImage>

#include "preview/preview_frame.h"
#include "table/table_types.h"

namespace rotalux {

// The window's disc is 160 x 160 pixels; the ring radii are given for it.
inline constexpr int kDiscSize = 160;

// DrawPreview: paints the whole disc of `frame` into `image`: a gray fill and
// one red cell for every lit LED among the LEDs of the mode (12 in Chinese,
// 7 in English mode; higher bits are never drawn). An image of another size
// gets the same disc with every radius scaled by its size / 160, so exports
// stay sharp at any size.
void DrawPreview(QImage& image, const PreviewFrame& frame, LanguageMode mode);

}  // namespace rotalux
