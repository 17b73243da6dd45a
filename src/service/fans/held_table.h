#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace rotalux {

// A table this service sent to a fan, which took every report of it.
struct HeldTable {
  std::string digest;
  // When the download ended, RFC 3339 in UTC ("2026-12-16T09:30:00+00:00").
  std::string at;
  // The table as a .led file.
  std::string led;

  bool operator==(const HeldTable&) const = default;
};

// What a fan holds as far as this service knows.
struct Holding {
  // None when this service has not sent it a table, or `unknown`.
  std::optional<HeldTable> table{};
  // Another program has downloaded to it since.
  bool unknown = false;

  bool operator==(const Holding&) const = default;
};

// The record of what a fan holds, as its file keeps it.
std::string HeldRecordBytes(const Holding& holding);

// The holding a record's bytes keep, or why they keep none.
std::variant<Holding, std::string> ReadHeldRecord(std::string_view bytes);

}  // namespace rotalux
