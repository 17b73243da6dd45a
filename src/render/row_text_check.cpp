/*
 * Reports how a row's text would fare in a mode: which characters are refused, drawn differently,
 * left blank or lost in a GBK file, and whether the text exceeds the line. CheckRowText walks the
 * text by whole characters, while the glyph rules judge single code units, so a surrogate pair is
 * one finding built from two verdicts. The length limit comes from CutToEntryLimit.
 */
#include "render/row_text_check.h"

#include <algorithm>

#include "render/entry_rules.h"
#include "render/gbk.h"
#include "render/glyph_tables.h"

namespace rotalux {

namespace {

constexpr char32_t kLastLatin1 = 0xFF;
constexpr char kUnrepresentable[] = "?";

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The units of the character that starts at `at`: two for a surrogate pair.
std::size_t CharacterUnits(std::u16string_view text, std::size_t at) {
  return IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]) ? 2 : 1;
}

char32_t CodePoint(std::u16string_view units) {
  if (units.size() == 1) return units[0];
  // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
  return 0x10000 + ((static_cast<char32_t>(units[0]) - 0xD800) << 10) + (units[1] - 0xDC00);
}

bool HasChineseGlyph(char16_t unit) {
  const std::optional<GbkPair> code = GbkCode(unit);
  // A code in GBK's extension areas exists but has no cell in the table, so the renderer draws it
  // blank.
  return code && InHanziTable(code->lead, code->trail);
}

CharacterShown ShownInEnglish(std::u16string_view units, char32_t character) {
  const bool accepted = std::none_of(units.begin(), units.end(), [](char16_t unit) {
    return EnglishGlyphKind(unit) == GlyphKind::None;
  });
  if (!accepted) return CharacterShown::NotAccepted;
  // Tested before the pictograms: a unit above 0xFF whose low byte is accepted is drawn as that
  // byte, whichever glyph it picks.
  if (character > kLastLatin1) return CharacterShown::AsAnother;
  return EnglishGlyphKind(units[0]) == GlyphKind::Symbol ? CharacterShown::AsPictogram
                                                         : CharacterShown::AsItself;
}

CharacterShown ShownInChinese(std::u16string_view units) {
  CharacterShown shown = CharacterShown::AsItself;
  for (char16_t unit : units) {
    const GlyphKind kind = ChineseGlyphKind(unit);
    // Refusal outranks the other results, so it ends the loop at once.
    if (kind == GlyphKind::None) return CharacterShown::NotAccepted;
    if (kind == GlyphKind::Symbol) shown = CharacterShown::AsPictogram;
    if (kind == GlyphKind::Hanzi && !HasChineseGlyph(unit)) shown = CharacterShown::Blank;
  }
  return shown;
}

CharacterShown Shown(LanguageMode mode, std::u16string_view units, char32_t character) {
  return mode == LanguageMode::English ? ShownInEnglish(units, character) : ShownInChinese(units);
}

int LineLength(LanguageMode mode, std::u16string_view text) {
  if (mode == LanguageMode::English) return EnglishTextLength(text);
  // Summed without the cap of ChineseTextCost, so the reported length stays true for long texts;
  // 13 Chinese characters give 338 / 2 = 169 columns against a limit of 156.
  int cost = 0;
  for (char16_t unit : text) cost += ChineseUnitCost(unit);
  return cost / 2;
}

int LineLimit(LanguageMode mode) {
  return mode == LanguageMode::English ? kEditMaxLength : kChineseCostLimit / 2;
}

}  // namespace

RowTextCheck CheckRowText(LanguageMode mode, std::u16string_view text) {
  RowTextCheck check;
  std::size_t kept = CutToEntryLimit(mode, text).size();
  int characters = 0;
  int keptCharacters = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t size = CharacterUnits(text, at);
    const std::u16string_view units = text.substr(at, size);
    ++characters;
    // A cut inside a surrogate pair drops the whole character.
    if (at + size <= kept) {
      keptCharacters = characters;
    } else if (at < kept) {
      // With 25 letters and then a pair, English mode cuts at unit 26, between the halves; kept
      // falls back to 25.
      kept = at;
    }
    CharacterFinding finding;
    finding.position = characters;
    finding.character = CodePoint(units);
    finding.shown = Shown(mode, units, finding.character);
    // EncodeGbk also returns "?" for a real question mark, which must not be reported.
    finding.outsideFile = EncodeGbk(units) == kUnrepresentable && units != u"?";
    finding.otherModeShowsIt =
        Shown(OtherMode(mode), units, finding.character) == CharacterShown::AsItself;
    if (finding.shown == CharacterShown::AsAnother) {
      // Keeps the low byte of each unit, as the English renderer does: U+0141 yields "A".
      for (char16_t unit : units) finding.drawnAs += static_cast<char16_t>(unit & 0xFF);
    }
    if (finding.shown != CharacterShown::AsItself || finding.outsideFile) {
      check.characters.push_back(finding);
    }
    at += size;
  }
  if (kept < text.size()) {
    // The position and both character counts go by whole characters, but kept is in code units,
    // ready for cutting the text.
    check.tooLong =
        LengthFinding{LineLength(mode, text), LineLimit(mode), characters, keptCharacters, kept};
  }
  return check;
}

}  // namespace rotalux
