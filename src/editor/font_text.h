#pragma once

#include <string>

#include "editor/picture_columns.h"

namespace rotalux {

// An installed font family, optionally bold.
struct FontChoice {
  std::string family;
  bool bold = false;

  bool operator==(const FontChoice&) const = default;
};

// Whether fonts of this family are installed (names compare without regard
// to case). Needs a QGuiApplication, as every use of fonts does.
bool FontInstalled(const std::string& family);

// `text` set in the font as high as the mode's LEDs (the font's pixel size
// is the number of rows), white on transparent, without anti-aliasing where
// the font allows it, in a picture as wide as the line: a text N columns
// wide starts where the mode's renderer starts a typed line of N columns,
// and one wider than the line starts at column 0 and is cut at 156 columns.
// Fonts that lack a character fall back as Qt falls back. Needs a
// QGuiApplication.
Raster DrawFontText(const std::u16string& text, const FontChoice& font, LanguageMode mode);

}  // namespace rotalux
