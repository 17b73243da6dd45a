#pragma once

#include <array>
#include <cstdint>

namespace rotalux {

// One revolution of the fan is 156 columns.
inline constexpr int kColumns = 156;
// The table has eight usable lines; rows 9..12 exist as controls but are never used.
inline constexpr int kUsableLines = 8;
inline constexpr int kRowControls = 12;

inline constexpr int kOpenEffectCount = 6;
inline constexpr int kCloseEffectCount = 6;
inline constexpr int kTurnEffectCount = 3;

// Bit i of a column word drives LED i counted outward from the hub.
using ColumnImage = std::array<std::uint16_t, kColumns>;

enum class LanguageMode : std::uint8_t { Chinese = 0, English = 1 };

constexpr LanguageMode OtherMode(LanguageMode mode) {
  return mode == LanguageMode::English ? LanguageMode::Chinese : LanguageMode::English;
}

}  // namespace rotalux
