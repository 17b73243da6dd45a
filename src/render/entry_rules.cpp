#include "render/entry_rules.h"

#include <algorithm>
#include <limits>

#include "render/glyph_tables.h"

namespace rotalux {

namespace {

// A unit that draws nothing costs as much as an ASCII character.
constexpr int kNarrowCost = 12;
constexpr int kWideCost = 26;

// The number of leading units whose cost stays within the limit.
std::size_t ChinesePrefixLength(std::u16string_view text) {
  int cost = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    cost += ChineseUnitCost(text[i]);
    if (cost > kChineseCostLimit) return i;
  }
  return text.size();
}

}  // namespace

int ChineseUnitCost(char16_t unit) {
  const GlyphKind kind = ChineseGlyphKind(unit);
  return kind == GlyphKind::Symbol || kind == GlyphKind::Hanzi ? kWideCost : kNarrowCost;
}

bool HasBadChineseChar(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char16_t unit) { return ChineseGlyphKind(unit) == GlyphKind::None; });
}

bool HasBadEnglishChar(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char16_t unit) { return EnglishGlyphKind(unit) == GlyphKind::None; });
}

std::uint16_t ChineseTextCost(std::u16string_view text) {
  constexpr long kMaxCost = std::numeric_limits<std::uint16_t>::max();
  long cost = 0;
  for (char16_t unit : text) {
    cost = std::min(cost + ChineseUnitCost(unit), kMaxCost);
  }
  return static_cast<std::uint16_t>(cost);
}

int EnglishTextLength(std::u16string_view text) {
  return static_cast<int>(text.size());
}

std::u16string TrimChineseText(std::u16string_view text) {
  return std::u16string(text.substr(0, ChinesePrefixLength(text)));
}

std::u16string CutToEntryLimit(LanguageMode mode, std::u16string_view text) {
  if (mode == LanguageMode::English) return std::u16string(text.substr(0, kEditMaxLength));
  return ChineseTextCost(text) > kChineseCostLimit ? TrimChineseText(text) : std::u16string(text);
}

}  // namespace rotalux
