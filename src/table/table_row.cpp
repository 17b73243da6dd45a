#include "table/table_row.h"

namespace rotalux {

int EffectCount(EffectList list) {
  switch (list) {
    case EffectList::Open:
      return kOpenEffectCount;
    case EffectList::Close:
      return kCloseEffectCount;
    case EffectList::Turn:
      return kTurnEffectCount;
  }
  return 0;
}

int PlainRow::ItemIndex(EffectList list) const {
  return indexes_[static_cast<int>(list)];
}

void PlainRow::SetItemIndex(EffectList list, int index) {
  indexes_[static_cast<int>(list)] = index >= 0 && index < EffectCount(list) ? index : -1;
}

void PlainRow::ResetLists(LanguageMode) {
  indexes_.fill(0);
}

}  // namespace rotalux
