// Writes the pictures of the two language buttons, data/language-cn.png and
// data/language-en.png: the word in dark bold italic letters on a light
// background; and each again with two and three times the pixels a side for
// screens of higher density, language-cn@2x.png and so on. The program
// carries them as resources, so that it does not load a Chinese font face at
// every start to draw two fixed words; rerun this after changing a word or its
// look:
//   build/rotalux-language-pictures data
// With --compare it writes nothing and tells whether the pictures in the folder
// have the pixels it draws now, naming each that differs (exit status 1). PNG
// encoders of different releases write the same pixels in different bytes,
// and their rasterisers shade the letters' smoothed edges a little
// differently, so a pixel differs only when a colour channel does by more
// than kEdgeShades.
//   build/rotalux-language-pictures --compare data
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/language_pictures.h"

namespace {

constexpr int kWordPixels = 15;
const QColor kPictureBackground(0xF4, 0xF4, 0xEC);
const QColor kWordColour(0x10, 0x10, 0x40);
// Debian 12's and 13's Qt shade an edge up to 16 levels of 255 apart; a word,
// font, colour or place that changes moves edges by well over a hundred.
constexpr int kEdgeShades = 32;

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

bool SamePixel(QRgb one, QRgb other) {
  return std::abs(qRed(one) - qRed(other)) <= kEdgeShades &&
         std::abs(qGreen(one) - qGreen(other)) <= kEdgeShades &&
         std::abs(qBlue(one) - qBlue(other)) <= kEdgeShades;
}

// The pixels that differ between two pictures, or -1 when their sizes do.
qsizetype DifferentPixels(const QImage& drawn, const QImage& stored) {
  if (drawn.size() != stored.size()) return -1;
  const QImage other = stored.convertToFormat(drawn.format());
  qsizetype differing = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x)
      differing += !SamePixel(drawn.pixel(x, y), other.pixel(x, y));
  }
  return differing;
}

// Whether the picture in the folder has the pixels of the one drawn.
bool Compare(const QImage& drawn, const QString& path) {
  const QImage stored(path);
  if (stored.isNull()) {
    std::fprintf(stderr, "rotalux-language-pictures: cannot read %s\n", qPrintable(path));
    return false;
  }
  const qsizetype differing = DifferentPixels(drawn, stored);
  if (differing < 0) {
    std::fprintf(stderr, "rotalux-language-pictures: %s is %dx%d, drawn %dx%d\n", qPrintable(path),
                 stored.width(), stored.height(), drawn.width(), drawn.height());
  } else if (differing > 0) {
    std::fprintf(stderr, "rotalux-language-pictures: %s differs in %lld of %lld pixels\n",
                 qPrintable(path), static_cast<long long>(differing),
                 static_cast<long long>(drawn.width()) * drawn.height());
  }
  return differing == 0;
}

bool Write(const QImage& drawn, const QString& path) {
  if (drawn.save(path, "PNG")) return true;
  std::fprintf(stderr, "rotalux-language-pictures: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Pictures only: no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const bool compare = argc == 3 && std::string_view(argv[1]) == "--compare";
  if (argc != 2 && !compare) {
    std::fputs("usage: rotalux-language-pictures [--compare] FOLDER\n", stderr);
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[argc - 1]));
  const std::pair<rotalux::LanguageMode, QString> words[] = {
      {rotalux::LanguageMode::Chinese, QStringLiteral("中文")},
      {rotalux::LanguageMode::English, QStringLiteral("English")}};
  bool all = true;
  for (const auto& [language, word] : words) {
    for (const int density : rotalux::kLanguagePictureDensities) {
      const QString path = folder.filePath(rotalux::LanguagePictureFile(language, density));
      const QImage drawn = Picture(word, density);
      if (compare) {
        all = Compare(drawn, path) && all;
      } else if (!Write(drawn, path)) {
        return 1;
      }
    }
  }
  return all ? 0 : 1;
}
