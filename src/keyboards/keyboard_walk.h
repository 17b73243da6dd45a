#pragma once

namespace rotalux {

// The arrow keys on an on-screen keyboard of `count` keys, eight to a row.
enum class KeyStep { Left, Right, Up, Down };

// The key reached from key `key` (1..count) by one arrow. Left and Right go
// through the keys in reading order, on from a row's end to the next row,
// and stop at the first and the last key. Up and Down go to the key above or
// below; Down under a short last row goes to its last key; neither goes
// past the first or the last row.
int KeyReached(int count, int key, KeyStep step);

}  // namespace rotalux
