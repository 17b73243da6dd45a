/*
 * Reads Content-Type and Accept fields and picks the offered type an Accept field likes best.
 * RangesOf turns the field into ranges with a quality in thousandths, Specificity ranks how
 * closely a range fits a type, and ChooseMediaType compares the results. Ranges are put in lower
 * case but offered types are not, so callers must offer theirs in lower case.
 */
#include "service/api/media_type.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace rotalux {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(kBlanks) - start + 1);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  // Taken as unsigned char, since std::tolower is undefined for a negative char.
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// A quality "0", "0.5", "1.000" in thousandths; none when it is not one.
std::optional<int> Thousandths(std::string_view text) {
  if (text.empty() || (text[0] != '0' && text[0] != '1')) return std::nullopt;
  int value = (text[0] - '0') * 1000;
  if (text.size() == 1) return value;
  // At most three decimals, so scale is still 1 at the last digit: "0.85" is 800 + 50 = 850. "1.5"
  // adds up to 1500 and is refused at the end.
  if (text[1] != '.' || text.size() > 5) return std::nullopt;
  int scale = 100;
  for (const char c : text.substr(2)) {
    if (c < '0' || c > '9') return std::nullopt;
    value += (c - '0') * scale;
    scale /= 10;
  }
  return value <= 1000 ? std::optional<int>(value) : std::nullopt;
}

struct Range {
  std::string type;  // "*/*", "application/*" or a type
  int quality = 1000;
};

std::vector<Range> RangesOf(std::string_view field) {
  std::vector<Range> ranges;
  std::size_t start = 0;
  while (start <= field.size()) {
    std::size_t end = field.find(',', start);
    if (end == std::string_view::npos) end = field.size();
    const std::string_view item = field.substr(start, end - start);
    // Moved on before the continue below, which would otherwise read the same item for ever. After
    // the last item it lies past the end and stops the loop.
    start = end + 1;
    const std::size_t semicolon = item.find(';');
    Range range{Lower(Trimmed(item.substr(0, semicolon))), 1000};
    if (range.type.empty()) continue;
    std::string_view parameters =
        semicolon == std::string_view::npos ? std::string_view() : item.substr(semicolon + 1);
    while (!parameters.empty()) {
      const std::size_t next = parameters.find(';');
      const std::string_view parameter = Trimmed(parameters.substr(0, next));
      parameters =
          next == std::string_view::npos ? std::string_view() : parameters.substr(next + 1);
      if (parameter.size() > 2 && (parameter[0] == 'q' || parameter[0] == 'Q') &&
          parameter[1] == '=') {
        // A quality that does not read refuses the range rather than guess.
        range.quality = Thousandths(Trimmed(parameter.substr(2))).value_or(0);
      }
    }
    ranges.push_back(std::move(range));
  }
  return ranges;
}

// How specifically a range names `type`: 3 by name, 2 by its top type, 1 as
// "*/*"; 0 when it does not name it.
int Specificity(const std::string& range, std::string_view type) {
  if (range == type) return 3;
  if (range == "*/*") return 1;
  const std::size_t slash = type.find('/');
  if (range.ends_with("/*") && range.substr(0, range.size() - 1) == type.substr(0, slash + 1)) {
    return 2;
  }
  return 0;
}

}  // namespace

std::string MediaTypeOf(std::string_view field) {
  return Lower(Trimmed(field.substr(0, field.find(';'))));
}

std::optional<std::string_view> ChooseMediaType(std::optional<std::string_view> accept,
                                                const std::vector<std::string_view>& offered) {
  if (!accept || Trimmed(*accept).empty()) {
    return offered.empty() ? std::nullopt : std::optional(offered.front());
  }
  const std::vector<Range> ranges = RangesOf(*accept);
  std::optional<std::string_view> best;
  int bestQuality = 0;
  for (const std::string_view type : offered) {
    int specificity = 0;
    int quality = 0;
    for (const Range& range : ranges) {
      const int s = Specificity(range.type, type);
      // Strictly more, so of two equally specific ranges the first sets the quality.
      if (s > specificity) {
        specificity = s;
        quality = range.quality;
      }
    }
    if (quality > bestQuality) {
      best = type;
      bestQuality = quality;
    }
  }
  return best;
}

}  // namespace rotalux
