#pragma once

#include <QIcon>
#include <QString>

#include "table/table_types.h"

namespace rotalux {

// The picture on a language button: the language's name, "中文" or
// "English", in dark italic letters on a light background, 60 x 23 points,
// with the pixels of each density of kLanguagePictureDensities. The pictures
// are drawn once by tools/language_pictures and carried as resources.
QIcon LanguagePicture(LanguageMode language);

inline constexpr int kLanguagePictureWidth = 60;
inline constexpr int kLanguagePictureHeight = 23;
// Device pixels per point the pictures are drawn for; a screen between two
// of them shows the denser one scaled down.
inline constexpr int kLanguagePictureDensities[] = {1, 2, 3};
// Densities between one and two the pictures of two are scaled down to.
inline constexpr qreal kLanguagePictureFractions[] = {1.25, 1.5};

// The name of a picture's file, in data/ and among the resources:
// "language-cn.png", "language-en@2x.png".
inline QString LanguagePictureFile(LanguageMode language, int density) {
  const QString stem = language == LanguageMode::Chinese ? QStringLiteral("language-cn")
                                                         : QStringLiteral("language-en");
  return density == 1 ? stem + QStringLiteral(".png")
                      : QStringLiteral("%1@%2x.png").arg(stem).arg(density);
}

}  // namespace rotalux
