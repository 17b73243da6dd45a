#include "keyboards/key_names.h"

#include <array>
#include <span>

#include "keyboards/keyboard_keys.h"

namespace rotalux {

namespace {

// By what the display font and the glyph tables draw on the codes 161..170.
constexpr std::array<const char*, 10> kEnglishPictograms = {
    "heart",         "star",        "note",       "two notes", "smiling face",
    "little figure", "arrow right", "arrow left", "block",     "three dots",
};

// The same for the codes 176..189.
constexpr std::array<const char*, 14> kChinesePictograms = {
    "heart", "outlined heart", "smiling face",  "straight face", "sad face", "star",
    "sun",   "two hearts",     "crescent moon", "tulip",         "note",     "umbrella",
    "house", "two notes",
};

constexpr char kFirstMark = ' ';

// Printable ASCII from the space to '~', letters and digits left out.
constexpr std::array<const char*, 33> kMarks = {
    "space",
    "exclamation mark",
    "quotation mark",
    "number sign",
    "dollar sign",
    "percent sign",
    "ampersand",
    "apostrophe",
    "left parenthesis",
    "right parenthesis",
    "asterisk",
    "plus sign",
    "comma",
    "hyphen",
    "full stop",
    "slash",
    "colon",
    "semicolon",
    "less-than sign",
    "equals sign",
    "greater-than sign",
    "question mark",
    "at sign",
    "left square bracket",
    "backslash",
    "right square bracket",
    "circumflex",
    "underscore",
    "grave accent",
    "left brace",
    "vertical bar",
    "right brace",
    "tilde",
};

const char* MarkName(char mark) {
  int index = mark - kFirstMark;
  if (mark > '9') index -= 10;
  if (mark > 'Z') index -= 26;
  if (mark > 'z') index -= 26;
  return kMarks[index];
}

std::string AsciiName(char character) {
  if (character >= '0' && character <= '9') return std::string(1, character);
  if (character >= 'A' && character <= 'Z') return std::string("capital ") + character;
  if (character >= 'a' && character <= 'z') return std::string(1, character);
  return MarkName(character);
}

}  // namespace

std::string KeyName(LanguageMode keyboard, int key) {
  const std::span<const char* const> pictograms =
      keyboard == LanguageMode::Chinese ? std::span<const char* const>(kChinesePictograms)
                                        : std::span<const char* const>(kEnglishPictograms);
  if (key <= static_cast<int>(pictograms.size())) return pictograms[key - 1];
  return AsciiName(static_cast<char>(KeyCharacter(keyboard, key)));
}

}  // namespace rotalux
