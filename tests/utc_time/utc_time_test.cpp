#include "utc_time/utc_time.h"

#include <gtest/gtest.h>

namespace rotalux {
namespace {

TEST(UtcTime, WritesAndReadsRfc3339InWholeSeconds) {
  const auto time = std::chrono::sys_days{std::chrono::year{2027} / 1 / 4} +
                    std::chrono::hours{22} + std::chrono::minutes{40} +
                    std::chrono::milliseconds{999};
  EXPECT_EQ(Rfc3339Utc(time), "2027-01-04T22:40:00Z");
  EXPECT_EQ(CompactUtc(time), "20270104T224000Z");
  EXPECT_EQ(ParseRfc3339Utc("2027-01-04T22:40:00Z"),
            std::chrono::floor<std::chrono::seconds>(time));
  for (const char* text : {"2027-02-30T00:00:00Z", "2027-01-04T22:40:00+01:00",
                           "2027-01-04 22:40:00Z", "2027-01-04T22:40:00z", "2027-1-04T22:40:00Z",
                           "2027-01-04T24:00:00Z", "2027-01-04T22:40:00", ""}) {
    EXPECT_EQ(ParseRfc3339Utc(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace rotalux
