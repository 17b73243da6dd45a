#include "app/language_pictures.h"

#include <QString>

// A resource compiled into a static library has to be pulled in by name,
// and that cannot happen inside a namespace.
static void LoadLanguagePictureResources() {
  Q_INIT_RESOURCE(language_pictures);
}

namespace rotalux {

QPixmap LanguagePicture(LanguageMode language) {
  LoadLanguagePictureResources();
  return QPixmap(language == LanguageMode::Chinese ? QStringLiteral(":/pictures/language-cn.png")
                                                   : QStringLiteral(":/pictures/language-en.png"));
}

}  // namespace rotalux
