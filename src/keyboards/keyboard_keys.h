#pragma once

#include <string>
#include <string_view>

#include "table/table_types.h"

namespace rotalux {

// The two on-screen keyboards: the Chinese one (109 keys) and the English
// one (105 keys), each keyed by the LanguageMode it serves. Keys are numbered
// k = 1..count, eight to a row.
inline constexpr int kChineseKeyCount = 109;
inline constexpr int kEnglishKeyCount = 105;
inline constexpr int kKeySize = 33;
inline constexpr int kKeyPitch = 40;
inline constexpr int kKeyMargin = 8;
inline constexpr int kKeysPerRow = 8;
// A key's tag is 100 + k.
inline constexpr int kKeyTagBase = 100;

int KeyCount(LanguageMode keyboard);

// The pictograms of the mode first, then printable ASCII from the space to '~'.
char16_t KeyCharacter(LanguageMode keyboard, int key);

// The one character the key inserts; the ampersand is doubled so that the
// toolkit shows it instead of taking it for an accelerator mark.
std::u16string KeyCaption(LanguageMode keyboard, int key);

struct KeyPosition {
  int x;
  int y;
};
KeyPosition KeyPlace(int key);

inline int KeyTag(int key) {
  return kKeyTagBase + key;
}
inline int KeyOfTag(int tag) {
  return tag - kKeyTagBase;
}

struct Insertion {
  bool accepted;
  std::u16string text;  // the new text; the old one when refused
  int caret;            // after the inserted character; where it was when refused
};

// Puts `character` in front of position `caret` of `text` when the line
// stays within the limit of the keyboard's mode: 312 width units in Chinese
// mode (26 for a pictogram or a unit above 256, 12 for any other), 26
// characters in English mode.
Insertion InsertKey(LanguageMode keyboard, std::u16string_view text, int caret, char16_t character);

}  // namespace rotalux
