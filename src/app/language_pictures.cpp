#include "app/language_pictures.h"

#include <QPixmap>

// A resource compiled into a static library has to be pulled in by name,
// and that cannot happen inside a namespace.
static void LoadLanguagePictureResources() {
  Q_INIT_RESOURCE(language_pictures);
}

namespace rotalux {

QIcon LanguagePicture(LanguageMode language) {
  LoadLanguagePictureResources();
  QIcon icon;
  QPixmap denser;
  for (const int density : kLanguagePictureDensities) {
    QPixmap picture(QStringLiteral(":/pictures/") + LanguagePictureFile(language, density));
    picture.setDevicePixelRatio(density);
    icon.addPixmap(picture);
    if (density == 2) denser = picture;
  }
  // Between one and two the icon would take the one-pixel picture and scale
  // it up; the denser one scaled down stays sharp.
  for (const qreal density : kLanguagePictureFractions) {
    QPixmap picture = denser.scaled(qRound(kLanguagePictureWidth * density),
                                    qRound(kLanguagePictureHeight * density), Qt::IgnoreAspectRatio,
                                    Qt::SmoothTransformation);
    picture.setDevicePixelRatio(density);
    icon.addPixmap(picture);
  }
  return icon;
}

}  // namespace rotalux
