#include "command_line/numbers.h"

#include <charconv>
#include <stdexcept>

namespace rotalux {

std::optional<int> ParseNumber(std::string_view text, int least, int most) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < least || value > most) return std::nullopt;
  return value;
}

std::optional<double> ParseDecimal(const std::string& text) {
  try {
    std::size_t used = 0;
    const double value = std::stod(text, &used);
    if (used == text.size()) return value;
  } catch (const std::logic_error&) {
    // std::invalid_argument or std::out_of_range: not a usable number.
  }
  return std::nullopt;
}

std::optional<int> NumberOption(const Arguments& args, std::size_t& i, int least, int most) {
  return i + 1 < args.size() ? ParseNumber(args[++i], least, most) : std::nullopt;
}

}  // namespace rotalux
