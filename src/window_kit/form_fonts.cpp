#include "window_kit/form_fonts.h"

#include <QStringList>

#include "window_kit/display_font.h"

namespace rotalux {

namespace {

QFont FontOf(const QStringList& families, int pixels, QFont::Weight weight = QFont::Normal) {
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(pixels);
  font.setWeight(weight);
  return font;
}

}  // namespace

QFont WindowFont() {
  return FontOf({"MS Sans Serif", "Liberation Sans"}, 11);
}

// No free font matches Arial Black; DejaVu Sans Bold is as heavy and nearly as wide.
QFont TitleFont() {
  return FontOf({"Arial Black", "DejaVu Sans"}, 32, QFont::Black);
}

QFont VersionFont() {
  return FontOf({"Arial", "Liberation Sans"}, 11);
}

QFont DisplayFontAt(int pixels) {
  return FontOf({kDisplayFontFamily}, pixels);
}

}  // namespace rotalux
