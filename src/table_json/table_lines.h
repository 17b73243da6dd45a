#pragma once

#include <string>
#include <string_view>

#include "table/table_types.h"

namespace rotalux {

// The members of a table document, named once for its reader and writer.
namespace table_member {
inline constexpr char kFormat[] = "format";
inline constexpr char kMode[] = "mode";
inline constexpr char kLines[] = "lines";
inline constexpr char kText[] = "text";
inline constexpr char kPicture[] = "picture";
inline constexpr char kInUse[] = "inUse";
inline constexpr char kAllBits[] = "allBits";
}  // namespace table_member

inline constexpr char kEnglishModeName[] = "en";
inline constexpr char kChineseModeName[] = "cn";

// A row's text as a .led file keeps it: a character code page 936 lacks
// reads back as "?".
std::u16string FileKeptText(std::u16string_view text);

// Whether `new` would type the text into a row of the mode without refusing
// it, and draw exactly `image` from it; then a document needs no picture.
bool TypedAsImage(LanguageMode mode, std::u16string_view text, const ColumnImage& image);

// The bits of a column word that drive LEDs of the mode: 7 or 12 from the hub.
std::uint16_t ModeLedBits(LanguageMode mode);

// The one line a row's notes and problems name it by: "row 3".
std::string RowName(int line);

}  // namespace rotalux
