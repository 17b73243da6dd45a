#pragma once

#include <QString>

namespace rotalux {

// The family of DisplayFont: the pictogram codes drawn as the pictures the
// fan shows, used by the edits and the keyboard buttons.
inline constexpr char kDisplayFontFamily[] = "kvr";
inline const QString kDisplayFontResource = QStringLiteral(":/fonts/kvr.ttf");

// The program's own font, registered from memory for one run: nothing is
// written to disk, so nothing is left behind. Needs a QGuiApplication.
class DisplayFont {
 public:
  DisplayFont() = default;
  DisplayFont(const DisplayFont&) = delete;
  DisplayFont& operator=(const DisplayFont&) = delete;
  ~DisplayFont() { RemoveDisplayFont(); }

  // Registers the font file at `path`. When that fails the program works on
  // and the edits show a substitute font; the result only says which.
  bool InstallDisplayFont(const QString& path = kDisplayFontResource);
  void RemoveDisplayFont();

  bool Installed() const { return fontId_ >= 0; }

 private:
  int fontId_ = -1;
};

}  // namespace rotalux
