/*
 * Formats a time as UTC text by way of time_t, gmtime_r and strftime, with no state kept between
 * calls.
 */
#include "service/api/rfc3339.h"

#include <ctime>

namespace rotalux {

std::string Rfc3339(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[sizeof "yyyy-mm-ddThh:mm:ssZ" + 8];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace rotalux
