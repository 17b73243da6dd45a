#pragma once

#include <QPixmap>
#include <QString>

namespace rotalux {

// The picture on a language button: the word in dark italic letters on a
// light background, 60 x 23 pixels.
QPixmap LanguagePicture(const QString& word);

inline constexpr int kLanguagePictureWidth = 60;
inline constexpr int kLanguagePictureHeight = 23;

}  // namespace rotalux
