#include "app/language_pictures.h"

#include <QColor>
#include <QFont>
#include <QPainter>

namespace rotalux {

namespace {

constexpr int kWordPixels = 15;
const QColor kPictureBackground(0xF4, 0xF4, 0xEC);
const QColor kWordColour(0x10, 0x10, 0x40);

}  // namespace

QPixmap LanguagePicture(const QString& word) {
  QPixmap picture(kLanguagePictureWidth, kLanguagePictureHeight);
  picture.fill(kPictureBackground);
  QPainter painter(&picture);
  QFont font;
  // A family with Chinese letters; the toolkit falls back for Latin ones.
  font.setFamilies({"Liberation Sans", "WenQuanYi Micro Hei"});
  font.setPixelSize(kWordPixels);
  font.setItalic(true);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(kWordColour);
  painter.drawText(picture.rect(), Qt::AlignCenter, word);
  return picture;
}

}  // namespace rotalux
