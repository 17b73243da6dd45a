#pragma once

// Chinese characters the render tests type, with their GBK codes, and texts
// made of one unit repeated.

#include <string>

namespace rotalux::test {

constexpr char16_t kZhong = 0x4E2D;  // D6D0
constexpr char16_t kWen = 0x6587;    // CEC4

inline std::u16string Repeat(char16_t unit, int count) {
  return std::u16string(count, unit);
}

}  // namespace rotalux::test
