#pragma once

#include <QPixmap>

#include "table/table_types.h"

namespace rotalux {

// The picture on a language button: the language's name, "中文" or
// "English", in dark italic letters on a light background, 60 x 23 pixels.
// The pictures are drawn once by tools/language_pictures and carried as
// resources.
QPixmap LanguagePicture(LanguageMode language);

inline constexpr int kLanguagePictureWidth = 60;
inline constexpr int kLanguagePictureHeight = 23;

}  // namespace rotalux
