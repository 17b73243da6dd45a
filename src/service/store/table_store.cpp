/*
 * Keeps message tables as files in one folder, each named after its table with the suffix ".led".
 * PathOf gives the path that Read, Write and Remove work on, while List goes the other way, from
 * file names back to table names. The store keeps no copy of what it reads. A table that is not
 * there is no fault: Read gives a default result and Remove succeeds.
 */
#include "service/store/table_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "files/atomic_file.h"
#include "files/message_file_loader.h"
#include "files/message_file_writer.h"
#include "files/regular_file.h"
#include "table/message_table.h"

namespace rotalux {

namespace {

constexpr std::size_t kMostNameLength = 64;
constexpr std::string_view kSuffix = ".led";

bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-';
}

}  // namespace

bool IsTableName(std::string_view name) {
  // Without '/' and a leading '.', a name stays one visible file directly in the folder: "fan-1"
  // passes, "../x" and "" do not.
  return !name.empty() && name.size() <= kMostNameLength && name.front() != '.' &&
         std::ranges::all_of(name, IsNameCharacter);
}

std::string TableStore::PathOf(std::string_view name) const {
  return folder_ + "/" + std::string(name) + std::string(kSuffix);
}

StoredRead TableStore::Read(std::string_view name) const {
  const std::string path = PathOf(name);
  struct stat status = {};
  // lstat does not follow links, so a link to nothing is not taken for a missing table but goes on
  // to ReadMessageFile, as do errors other than ENOENT.
  if (::lstat(path.c_str(), &status) != 0 && errno == ENOENT) return {};
  ReadResult read = ReadMessageFile(path);
  if (!read.file) {
    return {
        StoredRead::Result::Unreadable, {}, FaultMessage(path, read.fault, Audience::CommandLine)};
  }
  return {StoredRead::Result::Found, std::move(*read.file), {}};
}

std::optional<std::string> TableStore::Write(std::string_view name, const MessageFile& file) {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) return folder_ + ": cannot be made: " + error.message();
  PlainMessageTable table(file.mode);
  // The bytes are made from a fresh table with the file applied to it, so what is stored is the
  // resulting table and not the given MessageFile as it stands.
  ApplyMessageFile(file, table);
  return WriteFileAtomically(PathOf(name), MessageFileBytes(table));
}

std::optional<std::string> TableStore::Remove(std::string_view name) {
  const std::string path = PathOf(name);
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return std::nullopt;
  return path + ": cannot be removed: " + SystemReason(errno);
}

std::vector<StoredEntry> TableStore::List() const {
  std::vector<StoredEntry> entries;
  std::error_code error;
  // A folder that cannot be opened sets `error` and gives an empty walk, so a store whose folder
  // is not made yet lists nothing.
  for (const auto& item : std::filesystem::directory_iterator(folder_, error)) {
    const std::string file = item.path().filename().string();
    if (!file.ends_with(kSuffix)) continue;
    const std::string name = file.substr(0, file.size() - kSuffix.size());
    struct stat status = {};
    // A file called just ".led" leaves an empty name and is dropped by IsTableName. stat follows
    // links, so a link to a regular file is listed, and a file removed since the walk saw it is
    // skipped.
    if (!IsTableName(name) || ::stat(item.path().c_str(), &status) != 0 ||
        !S_ISREG(status.st_mode)) {
      continue;
    }
    // from_time_t gives whole seconds; the nanoseconds are added so that two writes within one
    // second can still be told apart.
    const auto modified = std::chrono::system_clock::from_time_t(status.st_mtim.tv_sec) +
                          std::chrono::duration_cast<std::chrono::system_clock::duration>(
                              std::chrono::nanoseconds(status.st_mtim.tv_nsec));
    entries.push_back({name, modified});
  }
  // The walk's order is unspecified, so the names are sorted, by byte: "B" comes before "a".
  std::ranges::sort(entries, {}, &StoredEntry::name);
  return entries;
}

}  // namespace rotalux
