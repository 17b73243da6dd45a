#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "table/message_table.h"

namespace rotalux {

// Everything the table holds at one moment, rows 9..12 included, so that a
// command that fails halfway can put the table back as it found it.
struct TableState {
  struct Row {
    std::u16string text;
    std::array<int, 3> items{};  // by EffectList: open, close, turn
    bool enabled = false;

    bool operator==(const Row&) const = default;
  };

  std::array<Row, kRowControls> rows;
  std::array<ColumnImage, kRowControls> images{};
  LanguageMode mode = LanguageMode::English;
  int currentLine = 0;
  int editedLine = 0;
  std::uint8_t rowsInUse = 0;
  bool modified = false;

  bool operator==(const TableState&) const = default;
};

TableState CaptureTable(const MessageTable& table);

// Sets the table to `state`: the language set up again first when it
// differs, then every text, without a change being noted, every list,
// enabled state, image and field.
void RestoreTable(MessageTable& table, const TableState& state);

}  // namespace rotalux
