/*
 * Checks the two texts a fan's record on disk depends on: the id made from its name, and the bytes
 * that say what it holds. HeldRecordBytes and ReadHeldRecord are run as a pair for good records,
 * and the reader alone for broken ones. The reader gives back either a Holding or a fault text
 * that names the line.
 */
#include <gtest/gtest.h>

#include <string>

#include "service/fans/fan_id.h"
#include "service/fans/held_table.h"
#include "utc_time/utc_time.h"

namespace rotalux {
namespace {

// Runs at either end leave no dash: "--a..b--" becomes "a-b", and the E9 bytes around the t
// vanish. An empty name gives an empty id.
TEST(FanId, IsTheNameInLowercaseWithEachRunOfOtherCharactersOneDash) {
  const struct {
    const char* name;
    const char* id;
  } cases[] = {
      {"1-1.2", "1-1-2"},
      {"3-10.4.1", "3-10-4-1"},
      {"/dev/hidraw3", "dev-hidraw3"},
      {"Kitchen Fan", "kitchen-fan"},
      {"--a..b--", "a-b"},
      {"fan-1", "fan-1"},
      {"\xe9t\xe9", "t"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FanId(c.name), c.id) << c.name;
}

// The literal in the middle is split after \xc3 because a hex escape takes in every hex digit that
// follows, and the zeros belong to the text.
TEST(HeldRecord, KeepsWhatAFanHoldsByteForByte) {
  // A .led file is CR LF lines in code page 936, not UTF-8.
  const std::string led =
      "Row:01Eng:1\r\n01\xc4\xe3\xba\xc3"
      "000\r\n\n\r\n";
  const Holding cases[] = {
      Holding{},
      Holding{.unknown = true},
      Holding{HeldTable{std::string(64, 'a'), "2026-12-16T09:00:00Z", led}},
      Holding{HeldTable{std::string(64, '0'), "2026-12-16T09:00:00Z", ""}},
  };
  for (const Holding& holding : cases) {
    const auto read = ReadHeldRecord(HeldRecordBytes(holding));
    ASSERT_TRUE(std::holds_alternative<Holding>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<Holding>(read), holding);
  }
}

TEST(HeldRecord, RecordCutShortOrForeignNamesItsLine) {
  // The good lines are built up one by one, so a case that adds a line moves the expected fault
  // down to the next one.
  const std::string head = "rotalux-held/1\n";
  const std::string digest = "digest " + std::string(64, 'f') + "\n";
  const std::string at = "at 2026-12-16T09:00:00Z\n";
  const struct {
    std::string bytes;
    const char* fault;
  } cases[] = {
      {"", "line 1: not a record of a fan's table"},
      {"Row:01Eng:1\r\n", "line 1: not a record of a fan's table"},
      {head + "unknown", "line 2: \"digest\" and 64 lowercase hex digits expected"},
      {head + "digest " + std::string(63, 'f') + "\n",
       "line 2: \"digest\" and 64 lowercase hex digits expected"},
      {head + "digest " + std::string(64, 'F') + "\n",
       "line 2: \"digest\" and 64 lowercase hex digits expected"},
      {head + digest, "line 3: \"at\" and a time expected"},
      {head + digest + "at \n\n", "line 3: \"at\" and a time expected"},
      {head + digest + at, "line 4: a blank line expected"},
      {head + digest + at + "Row:01Eng:1\r\n", "line 4: a blank line expected"},
  };
  for (const auto& c : cases) {
    const auto read = ReadHeldRecord(c.bytes);
    ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.bytes;
    EXPECT_EQ(std::get<std::string>(read), c.fault) << c.bytes;
  }
}

TEST(HeldRecord, TimeIsRfc3339InUtcWithItsOffset) {
  using namespace std::chrono;
  // Fractions of a second are cut, not rounded: 23:05:09.999 stays at second 09.
  EXPECT_EQ(Rfc3339Utc(sys_days{year{2026} / 12 / 16} + hours(23) + minutes(5) + seconds(9) +
                       milliseconds(999)),
            "2026-12-16T23:05:09Z");
  EXPECT_EQ(Rfc3339Utc(system_clock::time_point{}), "1970-01-01T00:00:00Z");
}

}  // namespace
}  // namespace rotalux
