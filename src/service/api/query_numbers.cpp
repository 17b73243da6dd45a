/*
 * Reads whole numbers from a query and words the problem when one is bad. A parameter not given is
 * an empty optional, so the caller can tell it from a 0.
 */
#include "service/api/query_numbers.h"

#include <charconv>

namespace rotalux {

Problem BadParameter(std::string_view name, std::string detail) {
  return {ProblemKind::BadParameter, std::move(detail), {}, std::string(name), {}, {}};
}

std::variant<std::optional<int>, Problem> NumberParameter(const QueryMap& query,
                                                          std::string_view name, int least,
                                                          int most) {
  const auto found = query.find(name);
  if (found == query.end()) return std::optional<int>();
  const std::string& text = found->second;
  int value = 0;
  // Stops at the first character it cannot use, so "12x" is caught by end below; a leading blank
  // or plus sign, or a number too large for int, sets error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < least ||
      value > most) {
    return BadParameter(name, std::string(name) + " is a whole number from " +
                                  std::to_string(least) + " to " + std::to_string(most));
  }
  return std::optional<int>(value);
}

}  // namespace rotalux
