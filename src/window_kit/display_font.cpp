#include "window_kit/display_font.h"

#include <QFile>
#include <QFontDatabase>

// A resource compiled into a static library has to be pulled in by name,
// and that cannot happen inside a namespace.
static void LoadDisplayFontResource() {
  Q_INIT_RESOURCE(display_font);
}

namespace rotalux {

bool DisplayFont::InstallDisplayFont(const QString& path) {
  RemoveDisplayFont();
  LoadDisplayFontResource();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  fontId_ = QFontDatabase::addApplicationFontFromData(file.readAll());
  return Installed();
}

void DisplayFont::RemoveDisplayFont() {
  if (!Installed()) return;
  QFontDatabase::removeApplicationFont(fontId_);
  fontId_ = -1;
}

}  // namespace rotalux
