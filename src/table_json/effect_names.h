#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "table/table_row.h"

namespace rotalux {

// The name of an item of an effect list in a table document, after its
// caption: "left-to-right", "clockwise". An index outside the list is named
// as its first item, as a .led file saves it.
std::string_view EffectName(EffectList list, int index);

// The index of the item so named; none for any other name.
std::optional<int> EffectNamed(EffectList list, std::string_view name);

// The names of a list's items in index order, for a message: "none,
// clockwise, counterclockwise".
std::string EffectNames(EffectList list);

// The member of a line that holds the list's item: "open", "close", "turn".
const char* EffectMember(EffectList list);

}  // namespace rotalux
