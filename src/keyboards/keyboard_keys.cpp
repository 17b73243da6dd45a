#include "keyboards/keyboard_keys.h"

#include <algorithm>

#include "render/entry_rules.h"

namespace rotalux {

namespace {

constexpr char16_t kFirstChineseSymbol = 176;
constexpr int kChineseSymbolCount = 14;
constexpr char16_t kFirstEnglishSymbol = 161;
constexpr int kEnglishSymbolCount = 10;
constexpr char16_t kFirstPrintable = u' ';

int SymbolCount(LanguageMode keyboard) {
  return keyboard == LanguageMode::Chinese ? kChineseSymbolCount : kEnglishSymbolCount;
}

bool FitsLine(LanguageMode keyboard, std::u16string_view text, char16_t character) {
  if (keyboard == LanguageMode::English) return EnglishTextLength(text) + 1 <= kEditMaxLength;
  return ChineseTextCost(text) + ChineseTextCost(std::u16string_view(&character, 1)) <=
         kChineseCostLimit;
}

}  // namespace

int KeyCount(LanguageMode keyboard) {
  return keyboard == LanguageMode::Chinese ? kChineseKeyCount : kEnglishKeyCount;
}

char16_t KeyCharacter(LanguageMode keyboard, int key) {
  const int symbols = SymbolCount(keyboard);
  if (key <= symbols) {
    const char16_t first =
        keyboard == LanguageMode::Chinese ? kFirstChineseSymbol : kFirstEnglishSymbol;
    return static_cast<char16_t>(first + key - 1);
  }
  return static_cast<char16_t>(kFirstPrintable + key - symbols - 1);
}

std::u16string KeyCaption(LanguageMode keyboard, int key) {
  const char16_t character = KeyCharacter(keyboard, key);
  if (character == u'&') return u"&&";
  return std::u16string(1, character);
}

KeyPosition KeyPlace(int key) {
  return {kKeyMargin + kKeyPitch * ((key - 1) % kKeysPerRow),
          kKeyMargin + kKeyPitch * ((key - 1) / kKeysPerRow)};
}

Insertion InsertKey(LanguageMode keyboard, std::u16string_view text, int caret,
                    char16_t character) {
  const int at = std::clamp(caret, 0, static_cast<int>(text.size()));
  if (!FitsLine(keyboard, text, character)) return {false, std::u16string(text), at};
  std::u16string inserted(text);
  inserted.insert(inserted.begin() + at, character);
  return {true, inserted, at + 1};
}

}  // namespace rotalux
