#pragma once

#include <string>

#include "table/table_types.h"

namespace rotalux {

// What a screen reader says for key k of a keyboard: the pictogram by what it
// shows ("heart", "arrow right"), a letter with its case ("capital A", "a"),
// a digit as itself, the space and every punctuation mark by name
// ("ampersand"). Names are unique within a keyboard.
std::string KeyName(LanguageMode keyboard, int key);

}  // namespace rotalux
