/*
 * Checks how the fans for a download are chosen from those present, given an optional selector and
 * a flag for all of them. The choice is either a list of fans or a NoFan outcome, and a helper
 * cuts the list down to names so that both can be compared directly.
 */
#include "transfer/fans/fan_selector.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "support/outcome_printer.h"

namespace rotalux {
namespace {

// The two differ in node and in port, so a selector of either kind can match only one of them.
const std::vector<FanEntry> kTwoFans = {{"/dev/hidraw0", "1-1", "", 0},
                                        {"/dev/hidraw3", "1-2", "", 0}};

// The names of the fans chosen, or the NoFan outcome.
std::variant<std::vector<std::string>, DownloadOutcome> Chosen(
    const std::vector<FanEntry>& present, const std::optional<std::string>& selector, bool all) {
  const auto chosen = ChooseFans(present, selector, all);
  if (const DownloadOutcome* noFan = std::get_if<DownloadOutcome>(&chosen)) return *noFan;
  std::vector<std::string> names;
  for (const FanEntry& fan : std::get<std::vector<FanEntry>>(chosen)) names.push_back(fan.Name());
  return names;
}

// Fields not named here keep their defaults, so comparing with this outcome also demands that the
// choice left them alone.
DownloadOutcome NoFan(const std::string& asked, std::vector<std::string> present) {
  return {.result = DownloadResult::NoFan, .fan = asked, .present = std::move(present)};
}

TEST(ChooseFans, TakesTheFirstFanTheOneNamedByNodeOrPortOrAllOfThem) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(std::get<Names>(Chosen(kTwoFans, std::nullopt, false)), Names{"1-1"});
  EXPECT_EQ(std::get<Names>(Chosen(kTwoFans, "1-2", false)), Names{"1-2"});
  EXPECT_EQ(std::get<Names>(Chosen(kTwoFans, "/dev/hidraw3", false)), Names{"1-2"});
  // The extra parentheses keep the comma between the names from splitting the macro's arguments.
  EXPECT_EQ(std::get<Names>(Chosen(kTwoFans, std::nullopt, true)), (Names{"1-1", "1-2"}));
}

TEST(ChooseFans, WithoutAFanToGoToSaysWhatWasAskedForAndWhatIsThere) {
  struct Case {
    std::vector<FanEntry> present;
    std::optional<std::string> selector;
    bool all;
    DownloadOutcome noFan;
  };
  // With the port empty, Name() falls back to the node, which is why /dev/hidraw7 is expected
  // beside 1-1 in the last case.
  const FanEntry portless = {"/dev/hidraw7", "", "", 0};
  for (const Case& c : {
           Case{{}, std::nullopt, false, NoFan("", {})},
           Case{{}, std::nullopt, true, NoFan("", {})},
           Case{{}, "1-2", false, NoFan("1-2", {})},
           // A fan without a port path goes by its node.
           Case{{kTwoFans[0], portless}, "1-9", false, NoFan("1-9", {"1-1", "/dev/hidraw7"})},
       }) {
    SCOPED_TRACE(c.selector.value_or("(none)"));
    const auto chosen = Chosen(c.present, c.selector, c.all);
    // Has to come before std::get, which throws if the variant holds names instead.
    ASSERT_TRUE(std::holds_alternative<DownloadOutcome>(chosen));
    EXPECT_EQ(std::get<DownloadOutcome>(chosen), c.noFan);
  }
}

}  // namespace
}  // namespace rotalux
