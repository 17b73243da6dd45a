#include "editor/picture_columns.h"

#include <algorithm>
#include <array>

#include "render/line_renderer.h"

namespace rotalux {

namespace {

struct Size {
  int width;
  int height;
};

// The largest size with the picture's aspect ratio, rounded to whole pixels,
// within `columns` x `rows`; never less than one pixel either way.
Size FittedSize(int width, int height, int columns, int rows) {
  const std::int64_t w = width;
  const std::int64_t h = height;
  if (w * rows <= h * columns) {
    return {static_cast<int>(std::clamp<std::int64_t>((2 * w * rows + h) / (2 * h), 1, columns)),
            rows};
  }
  return {columns,
          static_cast<int>(std::clamp<std::int64_t>((2 * h * columns + w) / (2 * w), 1, rows))};
}

// Source pixel s of `from` covers [s * to, (s + 1) * to) and target pixel t
// covers [t * from, (t + 1) * from) on a common scale, so every overlap is a
// whole number and the averages are exact.
struct Span {
  int first;
  int last;
};

Span SourceSpan(int target, int from, int to) {
  const std::int64_t begin = static_cast<std::int64_t>(target) * from;
  const std::int64_t end = begin + from;
  return {static_cast<int>(begin / to), static_cast<int>((end - 1) / to)};
}

std::int64_t Overlap(int source, int target, int from, int to) {
  const std::int64_t begin =
      std::max<std::int64_t>(std::int64_t{source} * to, std::int64_t{target} * from);
  const std::int64_t end =
      std::min<std::int64_t>(std::int64_t{source + 1} * to, std::int64_t{target + 1} * from);
  return end - begin;
}

Pixel AveragePixel(const Raster& picture, const Size& fitted, int tx, int ty) {
  const Span columns = SourceSpan(tx, picture.width, fitted.width);
  const Span rows = SourceSpan(ty, picture.height, fitted.height);
  std::int64_t opacity = 0;
  std::int64_t brightness = 0;
  for (int sy = rows.first; sy <= rows.last; ++sy) {
    const std::int64_t dy = Overlap(sy, ty, picture.height, fitted.height);
    for (int sx = columns.first; sx <= columns.last; ++sx) {
      const Pixel& p = picture.At(sx, sy);
      const std::int64_t weight = dy * Overlap(sx, tx, picture.width, fitted.width);
      opacity += weight * p.alpha;
      brightness += weight * p.alpha * p.luminance;
    }
  }
  const std::int64_t area = std::int64_t{picture.width} * picture.height;
  Pixel average;
  average.alpha = static_cast<std::uint8_t>((opacity + area / 2) / area);
  if (opacity > 0) {
    average.luminance = static_cast<std::uint8_t>((brightness + opacity / 2) / opacity);
  }
  return average;
}

bool Opaque(const Pixel& p) {
  return p.alpha >= kOpaqueAlpha;
}

// Otsu's measure of a split into levels 0..k and k+1..255, up to a constant
// factor: the between-class variance times the squared pixel count.
double Separation(std::int64_t darkCount, std::int64_t darkSum, std::int64_t count,
                  std::int64_t sum) {
  const std::int64_t brightCount = count - darkCount;
  if (darkCount == 0 || brightCount == 0) return 0;
  const double difference = static_cast<double>(brightCount) * static_cast<double>(darkSum) -
                            static_cast<double>(darkCount) * static_cast<double>(sum - darkSum);
  return difference * difference / (static_cast<double>(darkCount) * brightCount);
}

}  // namespace

std::uint8_t Luminance(int red, int green, int blue) {
  return static_cast<std::uint8_t>((299 * red + 587 * green + 114 * blue + 500) / 1000);
}

Raster FitToLine(const Raster& picture, LanguageMode mode) {
  if (picture.width <= 0 || picture.height <= 0) return {};
  const Size size = FittedSize(picture.width, picture.height, kColumns, LedRows(mode));
  Raster fitted(size.width, size.height);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) fitted.At(x, y) = AveragePixel(picture, size, x, y);
  }
  return fitted;
}

int OtsuLevel(const Raster& fitted) {
  std::array<std::int64_t, kLevels> histogram{};
  std::int64_t count = 0;
  std::int64_t sum = 0;
  for (const Pixel& p : fitted.pixels) {
    if (!Opaque(p)) continue;
    ++histogram[p.luminance];
    ++count;
    sum += p.luminance;
  }
  if (count == 0) return kLevels / 2;
  const auto shades = std::ranges::count_if(histogram, [](std::int64_t n) { return n > 0; });
  if (shades == 1) return static_cast<int>(sum / count) / 2;

  // The best split, and how far the empty levels after it keep it best.
  double best = -1;
  int bestFirst = 0;
  int bestLast = 0;
  std::int64_t darkCount = 0;
  std::int64_t darkSum = 0;
  for (int k = 0; k + 1 < kLevels; ++k) {
    darkCount += histogram[k];
    darkSum += histogram[k] * k;
    const double separation = Separation(darkCount, darkSum, count, sum);
    if (separation > best) {
      best = separation;
      bestFirst = bestLast = k;
    } else if (separation == best && bestLast == k - 1 && histogram[k] == 0) {
      bestLast = k;
    }
  }
  return (bestFirst + bestLast) / 2 + 1;
}

ColumnImage PictureColumns(const Raster& fitted, LanguageMode mode, Threshold threshold) {
  ColumnImage image{};
  const int rows = LedRows(mode);
  const int left = (kColumns - fitted.width) / 2;
  const int top = (rows - fitted.height) / 2;
  for (int y = 0; y < fitted.height; ++y) {
    const auto bit = static_cast<std::uint16_t>(1u << (rows - 1 - (top + y)));
    for (int x = 0; x < fitted.width; ++x) {
      const Pixel& p = fitted.At(x, y);
      const bool lit = Opaque(p) && p.luminance >= threshold.level;
      if (lit != threshold.invert) image[left + x] |= bit;
    }
  }
  return image;
}

}  // namespace rotalux
