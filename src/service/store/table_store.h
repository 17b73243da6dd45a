#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/message_file.h"

namespace rotalux {

// The store keeps at most this many tables, so a client cannot fill the disk
// one name at a time.
inline constexpr std::size_t kMostStoredTables = 1000;

// A stored table's name: 1 to 64 of A-Z, a-z, 0-9, '.', '_' and '-', not
// starting with a dot (the store's own temporary files do).
inline constexpr std::string_view kTableNameRule =
    "a table's name is 1 to 64 letters A-Z or a-z, digits, '.', '_' or '-', not starting "
    "with '.'";
bool IsTableName(std::string_view name);

// What reading a stored table came to.
struct StoredRead {
  enum class Result { Found, Absent, Unreadable };
  Result result = Result::Absent;
  MessageFile file;   // when found
  std::string fault;  // when unreadable: what is wrong, and where
};

struct StoredEntry {
  std::string name;
  std::chrono::system_clock::time_point modified;
};

// The tables kept in a folder as NAME.led, each replaced whole by the atomic
// writer, so a write cut short at any moment leaves the old table or the new,
// never a mix. Names are checked by the caller (IsTableName).
class TableStore {
 public:
  // The tables live in `folder`, made when the first is written; it keeps
  // `most` of them.
  explicit TableStore(std::string folder, std::size_t most = kMostStoredTables)
      : folder_(std::move(folder)), most_(most) {}

  std::size_t Most() const { return most_; }
  // Whether it holds as many tables as it keeps: a new one is refused.
  bool Full() const { return List().size() >= most_; }

  StoredRead Read(std::string_view name) const;
  // The message for the log and the client when it cannot be written.
  std::optional<std::string> Write(std::string_view name, const MessageFile& file);
  // The message when it cannot be removed; a table that is not there is none.
  std::optional<std::string> Remove(std::string_view name);
  // Every table's name and time of its last change, by name.
  std::vector<StoredEntry> List() const;

 private:
  std::string PathOf(std::string_view name) const;

  std::string folder_;
  std::size_t most_;
};

}  // namespace rotalux
