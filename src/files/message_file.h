#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "table/table_types.h"

namespace rotalux {

// Larger files are refused before they are read.
inline constexpr std::size_t kMaxMessageFileBytes = 1 << 20;

// One row line of a message file.
struct RowRecord {
  std::u16string text;
  int open = 0;
  int close = 0;
  int turn = 0;

  bool operator==(const RowRecord&) const = default;
};

// Everything a message file says, read and checked before it touches a table.
struct MessageFile {
  LanguageMode mode = LanguageMode::English;
  // The rows in use, 0..8. A file without rows carries no images: opening it
  // keeps the images and RowsInUse that the table had.
  std::vector<RowRecord> rows;
  std::array<ColumnImage, kUsableLines> images{};

  bool operator==(const MessageFile&) const = default;
};

// Why a file could not be read.
struct ReadFault {
  // The 1-based line at fault; 0 when the fault is the file's as a whole.
  int line = 0;
  // What is wrong.
  std::string what;
  // The file has no line at all (empty, or a byte-order mark alone): the
  // window then shows the format's own message, which names no reason.
  bool noLine = false;
};

struct ReadResult {
  std::optional<MessageFile> file;
  ReadFault fault;  // when there is no file
};

}  // namespace rotalux
