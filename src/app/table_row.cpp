#include "app/table_row.h"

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
  switch (list) {
    case EffectList::Open:
      return open_;
    case EffectList::Close:
      return close_;
    case EffectList::Turn:
      return turn_;
  }
  return -1;
}

void PlainRow::SetItemIndex(EffectList list, int index) {
  if (index < 0 || index >= EffectCount(list)) index = -1;
  switch (list) {
    case EffectList::Open:
      open_ = index;
      break;
    case EffectList::Close:
      close_ = index;
      break;
    case EffectList::Turn:
      turn_ = index;
      break;
  }
}

void PlainRow::ResetLists(LanguageMode) { open_ = close_ = turn_ = 0; }

}  // namespace rotalux
