#pragma once

#include <string>

#include "app/language_texts.h"

namespace rotalux {

// The About box's caption, also the "?" button's name and tip.
inline constexpr LanguageText kAboutCaption{"关于 Rotalux", "About Rotalux"};

// The About box in `mode`'s language: the version, the licence, and where the
// glyph data and the display font come from, with their licences, as NOTICE
// lists them.
std::string AboutText(LanguageMode mode);

}  // namespace rotalux
