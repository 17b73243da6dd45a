/*
 * Turns a Holding into record bytes and back. HeldRecordBytes and ReadHeldRecord share one layout,
 * so a change to either needs its match in the other. The reader moves a single offset forward
 * line by line and stops at the first line that does not fit, returning a message that names it.
 */
#include "service/fans/held_table.h"

#include <ctime>

namespace rotalux {
namespace {

// A record: its first line, then "unknown", or the digest's and the time's
// lines, a blank line and the .led file's bytes as they are.
constexpr std::string_view kRecordHead = "rotalux-held/1\n";
constexpr std::string_view kUnknownLine = "unknown\n";
constexpr std::string_view kDigestKey = "digest ";
constexpr std::string_view kAtKey = "at ";
constexpr std::size_t kDigestLength = 64;

// The line at `at` without its '\n', moving `at` past it; none at the end.
std::optional<std::string_view> TakeLine(std::string_view bytes, std::size_t& at) {
  const std::size_t end = bytes.find('\n', at);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view line = bytes.substr(at, end - at);
  at = end + 1;
  return line;
}

bool IsDigest(std::string_view text) {
  return text.size() == kDigestLength &&
         text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace

std::string HeldRecordBytes(const Holding& holding) {
  std::string bytes(kRecordHead);
  // Unknown wins: were a table set as well, it would not be written.
  if (holding.unknown) return bytes += kUnknownLine;
  if (!holding.table) return bytes;
  bytes += kDigestKey;
  bytes += holding.table->digest + "\n";
  bytes += kAtKey;
  bytes += holding.table->at + "\n\n";
  return bytes += holding.table->led;
}

std::variant<Holding, std::string> ReadHeldRecord(std::string_view bytes) {
  if (!bytes.starts_with(kRecordHead)) return std::string("line 1: not a record of a fan's table");
  std::size_t at = kRecordHead.size();
  // The head alone is the record of a fan with no table and nothing unknown.
  if (at == bytes.size()) return Holding{};
  if (bytes.substr(at) == kUnknownLine) return Holding{.unknown = true};
  const auto digest = TakeLine(bytes, at);
  if (!digest || !digest->starts_with(kDigestKey) || !IsDigest(digest->substr(kDigestKey.size()))) {
    return std::string("line 2: \"digest\" and 64 lowercase hex digits expected");
  }
  const auto time = TakeLine(bytes, at);
  if (!time || !time->starts_with(kAtKey) || time->size() == kAtKey.size()) {
    return std::string("line 3: \"at\" and a time expected");
  }
  const auto blank = TakeLine(bytes, at);
  if (!blank || !blank->empty()) return std::string("line 4: a blank line expected");
  // The offset now stands past the blank line, so newlines within the .led bytes are kept, and
  // empty bytes pass too.
  return Holding{.table = HeldTable{std::string(digest->substr(kDigestKey.size())),
                                    std::string(time->substr(kAtKey.size())),
                                    std::string(bytes.substr(at))}};
}

}  // namespace rotalux
