#include "theme/contrast.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace rotalux {

namespace {

// Halving the lightness step this often gets below the 8 bits of a channel.
constexpr int kSearchSteps = 16;

double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The colour as the screen shows it: 8 bits a channel.
QColor Shown(float hue, float saturation, float lightness) {
  return QColor(QColor::fromHslF(hue, saturation, lightness).rgb());
}

// The lightness between `from` (failing) and `to` nearest `from` that passes,
// when `to` passes; luminance grows with lightness, so the passing ones are
// one interval.
std::optional<QColor> NearestPassing(float hue, float saturation, float from, float to,
                                     const QColor& background, double contrast) {
  const auto passes = [&](float lightness) {
    return ContrastRatio(Shown(hue, saturation, lightness), background) >= contrast;
  };
  if (!passes(to)) return std::nullopt;
  for (int step = 0; step < kSearchSteps; ++step) {
    const float middle = (from + to) / 2;
    (passes(middle) ? to : from) = middle;
  }
  return Shown(hue, saturation, to);
}

}  // namespace

double RelativeLuminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDark(const QColor& colour) {
  return ContrastRatio(colour, Qt::white) > ContrastRatio(colour, Qt::black);
}

QColor Legible(const QColor& colour, const QColor& background, double contrast) {
  const QColor shown(colour.rgb());
  if (ContrastRatio(shown, background) >= contrast) return shown;
  // An achromatic colour has no hue (-1); any hue does at no saturation.
  const float hue = std::max(0.0f, shown.hslHueF());
  const float saturation = shown.hslSaturationF();
  const float lightness = shown.lightnessF();
  const std::optional<QColor> lighter =
      NearestPassing(hue, saturation, lightness, 1.0f, background, contrast);
  const std::optional<QColor> darker =
      NearestPassing(hue, saturation, lightness, 0.0f, background, contrast);
  // One of white and black always passes: one of them has at least sqrt(21) = 4.58 against any
  // colour.
  if (!darker) return *lighter;
  if (!lighter) return *darker;
  return lighter->lightnessF() - lightness <= lightness - darker->lightnessF() ? *lighter : *darker;
}

}  // namespace rotalux
