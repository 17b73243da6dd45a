/*
 * Walks the name once, keeping ASCII letters and digits; a dash waits for the next kept character,
 * so "Fan 2!" gives "fan-2".
 */
#include "service/fans/fan_id.h"

namespace rotalux {

std::string FanId(std::string_view name) {
  std::string id;
  bool gap = false;
  for (const char c : name) {
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) {
      if (gap && !id.empty()) id += '-';
      gap = false;
      id += lower;
    } else {
      gap = true;
    }
  }
  return id;
}

}  // namespace rotalux
