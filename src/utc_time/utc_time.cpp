/*
 * Turns system clock times into whole-second UTC text and back. Both writers share one formatter,
 * and the parser checks its own result by writing it out again.
 */
#include "utc_time/utc_time.h"

#include <cstdio>
#include <ctime>

namespace rotalux {

namespace {

std::string Formatted(std::chrono::system_clock::time_point time, const char* format) {
  // Rounding down also holds before 1970: half a second before the epoch gives -1, not 0.
  const std::time_t seconds =
      std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
  std::tm utc = {};
  ::gmtime_r(&seconds, &utc);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, format, &utc);
  return std::string(text, length);
}

}  // namespace

std::string Rfc3339Utc(std::chrono::system_clock::time_point time) {
  return Formatted(time, "%Y-%m-%dT%H:%M:%SZ");
}

std::string CompactUtc(std::chrono::system_clock::time_point time) {
  return Formatted(time, "%Y%m%dT%H%M%SZ");
}

std::optional<std::chrono::system_clock::time_point> ParseRfc3339Utc(std::string_view text) {
  constexpr std::size_t kLength = 20;  // "2027-01-04T22:40:00Z"
  // The pattern below would ignore text after the 'Z'; the fixed length rules that out.
  if (text.size() != kLength) return std::nullopt;
  std::tm utc = {};
  char zone = 0;
  const std::string copy(text);
  if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &utc.tm_year, &utc.tm_mon,
                  &utc.tm_mday, &utc.tm_hour, &utc.tm_min, &utc.tm_sec, &zone) != 7 ||
      zone != 'Z') {
    return std::nullopt;
  }
  // A tm counts years from 1900 and months from 0, so 2027-01 becomes 127 and 0.
  utc.tm_year -= 1900;
  utc.tm_mon -= 1;
  const std::time_t seconds = ::timegm(&utc);
  const auto time = std::chrono::system_clock::from_time_t(seconds);
  // timegm carries 2027-02-30 into March; only a date that is one reads back the same.
  if (Rfc3339Utc(time) != text) return std::nullopt;
  return time;
}

}  // namespace rotalux
