#include "keyboards/keyboard_walk.h"

#include <gtest/gtest.h>

#include "keyboards/keyboard_keys.h"

namespace rotalux {
namespace {

// The Chinese keyboard's last row holds keys 105..109, the English one's key 105 alone.
TEST(KeyboardWalk, ArrowsStepThroughTheGridAndStopAtItsEdges) {
  struct Case {
    int count;
    int key;
    KeyStep step;
    int reached;
  };
  constexpr int cn = kChineseKeyCount;
  constexpr int en = kEnglishKeyCount;
  const Case cases[] = {
      {cn, 1, KeyStep::Left, 1},      {cn, 1, KeyStep::Up, 1},       {cn, 1, KeyStep::Right, 2},
      {cn, 1, KeyStep::Down, 9},      {cn, 8, KeyStep::Right, 9},    {cn, 9, KeyStep::Left, 8},
      {cn, 12, KeyStep::Up, 4},       {cn, 100, KeyStep::Down, 108}, {cn, 101, KeyStep::Down, 109},
      {cn, 102, KeyStep::Down, 109},  {cn, 104, KeyStep::Down, 109}, {cn, 107, KeyStep::Down, 107},
      {cn, 109, KeyStep::Right, 109}, {cn, 109, KeyStep::Up, 101},   {cn, 109, KeyStep::Left, 108},
      {en, 97, KeyStep::Down, 105},   {en, 98, KeyStep::Down, 105},  {en, 104, KeyStep::Down, 105},
      {en, 104, KeyStep::Right, 105}, {en, 105, KeyStep::Down, 105}, {en, 105, KeyStep::Right, 105},
      {en, 105, KeyStep::Up, 97},     {en, 105, KeyStep::Left, 104}, {en, 96, KeyStep::Up, 88},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyReached(c.count, c.key, c.step), c.reached)
        << "count " << c.count << ", key " << c.key << ", step " << static_cast<int>(c.step);
  }
}

}  // namespace
}  // namespace rotalux
