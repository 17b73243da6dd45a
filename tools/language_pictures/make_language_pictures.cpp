// Writes the pictures of the two language buttons, data/language-cn.png and
// data/language-en.png: the word in dark bold italic letters on a light
// background; and each again with two and three times the pixels a side for
// screens of higher density, language-cn@2x.png and so on. The program
// carries them as resources, so that it does not load a Chinese font face at
// every start to draw two fixed words; rerun this after changing a word or its
// look:
//   build/rotalux-language-pictures data
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "app/language_pictures.h"

namespace {

constexpr int kWordPixels = 15;
const QColor kPictureBackground(0xF4, 0xF4, 0xEC);
const QColor kWordColour(0x10, 0x10, 0x40);

QImage Picture(const QString& word, int density) {
  QImage picture(rotalux::kLanguagePictureWidth * density,
                 rotalux::kLanguagePictureHeight * density, QImage::Format_RGB32);
  picture.fill(kPictureBackground);
  QPainter painter(&picture);
  QFont font;
  // A family with Chinese letters; the toolkit falls back for Latin ones.
  font.setFamilies({"Liberation Sans", "WenQuanYi Micro Hei"});
  font.setPixelSize(kWordPixels * density);
  font.setItalic(true);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(kWordColour);
  painter.drawText(picture.rect(), Qt::AlignCenter, word);
  return picture;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Pictures only: no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fputs("usage: rotalux-language-pictures FOLDER\n", stderr);
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  const std::pair<rotalux::LanguageMode, QString> words[] = {
      {rotalux::LanguageMode::Chinese, QStringLiteral("中文")},
      {rotalux::LanguageMode::English, QStringLiteral("English")}};
  for (const auto& [language, word] : words) {
    for (const int density : rotalux::kLanguagePictureDensities) {
      const QString name = rotalux::LanguagePictureFile(language, density);
      if (!Picture(word, density).save(folder.filePath(name), "PNG")) {
        std::fprintf(stderr, "rotalux-language-pictures: cannot write %s\n",
                     qPrintable(folder.filePath(name)));
        return 1;
      }
    }
  }
  return 0;
}
