#pragma once

#include <QFont>

namespace rotalux {

// The window's fonts by their designed family, each followed by a free family
// of the same metrics that Debian ships, so the layout holds without them.
QFont WindowFont();   // "MS Sans Serif", 11 px
QFont TitleFont();    // "Arial Black", 32 px
QFont VersionFont();  // "Arial", 11 px
QFont DisplayFontAt(int pixels);

inline constexpr int kEditFontPixels = 15;
inline constexpr int kKeyboardFontPixels = 25;

}  // namespace rotalux
