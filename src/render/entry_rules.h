#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "table/table_types.h"

namespace rotalux {

// Every row edit holds at most 26 code units, in both modes.
inline constexpr int kEditMaxLength = 26;
// A Chinese line holds 156 columns of 2 bytes each.
inline constexpr int kChineseCostLimit = 2 * kColumns;

// Chinese mode accepts 32..126, 176..189 and 257..65535.
bool HasBadChineseChar(std::u16string_view text);
// English mode accepts a unit whose low 8 bits are 32..126 or 161..170.
bool HasBadEnglishChar(std::u16string_view text);

// Bytes of column data the Chinese renderer makes of one unit: 26 for a
// symbol or a unit above 256, 12 for any other, drawn or not.
int ChineseUnitCost(char16_t unit);

// Bytes of column data the Chinese renderer makes of the text: 26 for a
// symbol or a unit above 256, 12 for any other unit, drawn or not. It stops
// at 0xFFFF rather than wrapping round, so that a long text never passes for
// a short one.
std::uint16_t ChineseTextCost(std::u16string_view text);
int EnglishTextLength(std::u16string_view text);

// The longest prefix of the text whose column cost is at most 312.
std::u16string TrimChineseText(std::u16string_view text);

// The text as the entry rules of the mode leave it: English keeps the first
// 26 units, Chinese the longest prefix within 312 bytes of column data.
std::u16string CutToEntryLimit(LanguageMode mode, std::u16string_view text);

}  // namespace rotalux
