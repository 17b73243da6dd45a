#include "keyboards/keyboard_walk.h"

#include <algorithm>

#include "keyboards/keyboard_keys.h"

namespace rotalux {

namespace {

int RowOf(int key) {
  return (key - 1) / kKeysPerRow;
}

}  // namespace

int KeyReached(int count, int key, KeyStep step) {
  switch (step) {
    case KeyStep::Left:
      return std::max(key - 1, 1);
    case KeyStep::Right:
      return std::min(key + 1, count);
    case KeyStep::Up:
      return key > kKeysPerRow ? key - kKeysPerRow : key;
    case KeyStep::Down:
      return RowOf(key) < RowOf(count) ? std::min(key + kKeysPerRow, count) : key;
  }
  return key;
}

}  // namespace rotalux
