#pragma once

#include <QColor>

namespace rotalux {

// WCAG 2's level AA for normal text.
inline constexpr double kLegibleContrast = 4.5;

// WCAG 2's relative luminance of the colour's sRGB value: 0 for black, 1 for white.
double RelativeLuminance(const QColor& colour);

// WCAG 2's contrast ratio of two colours, from 1 (the same) to 21 (black and white).
double ContrastRatio(const QColor& a, const QColor& b);

// Whether white stands out more on `colour` than black does.
bool IsDark(const QColor& colour);

// `colour` itself when it reaches `contrast` (at most sqrt(21), which white or
// black reaches on any background) against `background`; otherwise the colour
// of the same hue and saturation whose lightness is the nearest to its own
// that reaches it, towards white or black. Always 8 bits a channel, as the
// screen shows it.
QColor Legible(const QColor& colour, const QColor& background, double contrast = kLegibleContrast);

}  // namespace rotalux
