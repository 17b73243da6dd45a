/*
 * Translates between an effect's index in its list and the word a table document uses for it. Both
 * directions read the same two arrays, so a name's place in its array is the index a row holds;
 * moving a name changes what existing documents mean.
 */
#include "table_json/effect_names.h"

#include <array>
#include <span>

namespace rotalux {

namespace {

// The open and close lists have the same six movements.
constexpr std::array<std::string_view, kOpenEffectCount> kMovementNames = {
    "left-to-right",   "right-to-left", "sides-to-middle",
    "middle-to-sides", "up-to-down",    "down-to-up"};
constexpr std::array<std::string_view, kTurnEffectCount> kTurnNames = {"none", "clockwise",
                                                                       "counterclockwise"};
// One array, sized by the open count, serves both lists, so a close list of another length has to
// stop the build.
static_assert(kOpenEffectCount == kCloseEffectCount);

std::span<const std::string_view> Names(EffectList list) {
  if (list == EffectList::Turn) return kTurnNames;
  return kMovementNames;
}

}  // namespace

std::string_view EffectName(EffectList list, int index) {
  const std::span<const std::string_view> names = Names(list);
  return index >= 0 && index < static_cast<int>(names.size()) ? names[index] : names[0];
}

// The match is exact, case included: "Clockwise" finds nothing.
std::optional<int> EffectNamed(EffectList list, std::string_view name) {
  const std::span<const std::string_view> names = Names(list);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::string EffectNames(EffectList list) {
  std::string joined;
  for (std::string_view name : Names(list)) {
    if (!joined.empty()) joined += ", ";
    joined += name;
  }
  return joined;
}

const char* EffectMember(EffectList list) {
  switch (list) {
    case EffectList::Open:
      return "open";
    case EffectList::Close:
      return "close";
    case EffectList::Turn:
      break;
  }
  return "turn";
}

}  // namespace rotalux
