#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/table_types.h"

namespace rotalux {

// How the line of a mode draws one character of a row's text.
enum class CharacterShown {
  AsItself,
  // English mode draws a character above U+00FF by the low 8 bits of its
  // code: 中 (U+4E2D) as "-".
  AsAnother,
  // A code of the mode's symbol keyboard, drawn as its pictogram: 176 (°)
  // as a heart in Chinese mode.
  AsPictogram,
  // Chinese mode takes it but has no glyph for it.
  Blank,
  // The mode does not take it: typed in the window it brings up the
  // bad-character message, and it draws nothing of its own.
  NotAccepted,
};

// A character of a row's text that does not come out as it was given.
struct CharacterFinding {
  // 1-based, counting characters (code points), not UTF-16 units.
  int position = 0;
  char32_t character = 0;
  CharacterShown shown = CharacterShown::AsItself;
  // What AsAnother draws in its place, one character for each code unit.
  std::u16string drawnAs;
  // Code page 936, the code of message files, lacks it: saved, it reads
  // back as "?".
  bool outsideFile = false;
  // The other mode draws it as itself.
  bool otherModeShowsIt = false;

  bool operator==(const CharacterFinding&) const = default;
};

// A text longer than a line of the mode holds, and the cut the entry rules
// make of it.
struct LengthFinding {
  // English mode counts code units against 26; Chinese mode counts columns
  // against the line's 156, 13 for a Chinese character or pictogram and 6
  // for any other character.
  int length = 0;
  int limit = 0;
  // How many characters the text has, and how many the cut keeps; the cut
  // never splits a character in two.
  int characters = 0;
  int keptCharacters = 0;
  std::size_t keptUnits = 0;

  bool operator==(const LengthFinding&) const = default;
};

struct RowTextCheck {
  std::vector<CharacterFinding> characters;  // in the order of the text
  std::optional<LengthFinding> tooLong;
};

// What typing `text` into a row of `mode` would do to it, and what saving it
// would: every character that is not drawn as itself or that a file cannot
// hold, and the cut when it is too long. Nothing when it comes out as given.
RowTextCheck CheckRowText(LanguageMode mode, std::u16string_view text);

}  // namespace rotalux
