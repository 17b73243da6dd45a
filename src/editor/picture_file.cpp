/*
 * Turns a picture file or its bytes into a Raster of luminance and opacity. ReadPictureFile limits
 * the size, picks bitmap or SVG by the file's suffix and hands the bytes to ReadPictureBytes,
 * which decodes or draws them into a QImage and converts that with RasterOf. Each failing step
 * returns nothing and leaves its cause in `reason`, which ReadPictureFile puts behind the shown
 * path in `fault`.
 */
#include "editor/picture_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cctype>

#include "editor/raster_image.h"
#include "files/regular_file.h"
#include "files/shown_path.h"
#include "render/line_renderer.h"

namespace rotalux {

namespace {

// An SVG is drawn this many times larger than the line, so that averaging
// it down smooths its edges as it does for a large bitmap.
constexpr int kSvgOversampling = 8;
constexpr std::size_t kMebibyte = 1024 * 1024;

bool HasSvgSuffix(const std::string& path) {
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is taken
  // as the name.
  std::string lower = path.substr(path.find_last_of('/') + 1);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.ends_with(".svg") || lower.ends_with(".svgz");
}

std::optional<QImage> DecodeBitmap(const QByteArray& bytes, std::string& reason) {
  QBuffer buffer;
  buffer.setData(bytes);
  // The reader gets no format, so Qt finds it from the content; a PNG named .jpg still decodes.
  QImageReader reader(&buffer);
  // A photo shows the way up its camera recorded.
  reader.setAutoTransform(true);
  QImage image;
  if (!reader.read(&image)) {
    reason = reader.errorString().toStdString();
    return std::nullopt;
  }
  return image;
}

std::optional<QImage> DrawSvg(const QByteArray& bytes, LanguageMode mode, std::string& reason) {
  QSvgRenderer renderer;
  if (!renderer.load(bytes)) {
    reason = "not a valid SVG picture";
    return std::nullopt;
  }
  const QSize natural = renderer.defaultSize();
  if (natural.isEmpty()) {
    reason = "the SVG picture has no size";
    return std::nullopt;
  }
  // The box is 156 * 8 = 1248 pixels wide.
  const QSize line(kColumns * kSvgOversampling, LedRows(mode) * kSvgOversampling);
  // Scaling in whole pixels can bring a thin drawing down to nothing: 10000 x 1 becomes 1248 x 0.
  // expandedTo keeps one pixel each way, so that the image is never null.
  QImage image(natural.scaled(line, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)),
               QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels; clearing them keeps the parts the SVG leaves empty
  // transparent.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  return image;
}

}  // namespace

std::optional<Raster> ReadPictureBytes(std::string_view bytes, PictureKind kind, LanguageMode mode,
                                       std::string& reason) {
  const QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  const std::optional<QImage> image =
      kind == PictureKind::Svg ? DrawSvg(data, mode, reason) : DecodeBitmap(data, reason);
  if (!image) return std::nullopt;
  return RasterOf(*image);
}

std::optional<Raster> ReadPictureFile(const std::string& path, LanguageMode mode,
                                      std::string& fault) {
  std::string reason;
  const std::optional<std::string> bytes = ReadRegularFile(path, kMostPictureBytes, reason);
  if (bytes && bytes->size() > kMostPictureBytes) {
    reason = "it is larger than " + std::to_string(kMostPictureBytes / kMebibyte) + " MiB";
  }
  // Covers both a failed read and an oversized file. The dereference of `bytes` below relies on a
  // failed read having set `reason`.
  if (!reason.empty()) {
    fault = ShownPath(path) + ": " + reason;
    return std::nullopt;
  }
  std::optional<Raster> picture = ReadPictureBytes(
      *bytes, HasSvgSuffix(path) ? PictureKind::Svg : PictureKind::Bitmap, mode, reason);
  if (!picture) fault = ShownPath(path) + ": cannot be read as a picture: " + reason;
  return picture;
}

}  // namespace rotalux
