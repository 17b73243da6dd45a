#include "editor/font_text.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "editor/raster_image.h"
#include "render/line_renderer.h"

namespace rotalux {

namespace {

QFont FontFor(const FontChoice& choice, LanguageMode mode) {
  QFont font(QString::fromStdString(choice.family));
  font.setPixelSize(LedRows(mode));
  font.setBold(choice.bold);
  // Single LEDs need whole pixels: no grey edges to threshold away.
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

}  // namespace

bool FontInstalled(const std::string& family) {
  return QFontDatabase::hasFamily(QString::fromStdString(family));
}

Raster DrawFontText(const std::u16string& text, const FontChoice& choice, LanguageMode mode) {
  const int rows = LedRows(mode);
  QImage image(kColumns, rows, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const QFont font = FontFor(choice, mode);
  const QFontMetrics metrics(font, &image);
  const QString line = QString::fromStdU16String(text);
  // The font's line (ascent and descent) is centred on the LEDs; most fonts
  // make it a little higher than their pixel size.
  const int baseline = (rows - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
  // The text's advance, its font's spacing included, is placed as a typed
  // line of as many columns; a wider one starts at column 0 and is cut.
  const int columns = std::clamp(metrics.horizontalAdvance(line), 0, kColumns);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QPoint(LineStart(mode, columns), baseline), line);
  painter.end();

  return RasterOf(image);
}

}  // namespace rotalux
