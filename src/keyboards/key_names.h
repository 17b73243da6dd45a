#pragma once

#include <string>

#include "table/table_types.h"

namespace rotalux {

// What a screen reader says in `language` for key k of a keyboard: the
// pictogram by what it shows ("heart", "arrow right"; "心形"), a letter with
// its case ("capital A", "a"; "大写 A"), a digit as itself, the space and
// every punctuation mark by name ("ampersand"; "和号"). Names are unique
// within a keyboard.
std::string KeyName(LanguageMode keyboard, int key, LanguageMode language);

}  // namespace rotalux
