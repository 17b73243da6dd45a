#pragma once

#include <string>

namespace rotalux {

inline constexpr char kAboutCaption[] = "About Rotalux";

// The About box: the version, the licence, and where the glyph data and the
// display font come from, with their licences, as NOTICE lists them.
std::string AboutText();

}  // namespace rotalux
