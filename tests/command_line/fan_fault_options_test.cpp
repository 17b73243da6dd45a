/*
 * Feeds argument lists to TakeFanFaultOption and checks the three things it reports through: its
 * return value, the index it moves and the FanFaults it fills. The caller owns the loop and the
 * FanFaults, so several options add up in one object.
 */
#include "command_line/fan_fault_options.h"

#include <gtest/gtest.h>

#include <string>

namespace rotalux {
namespace {

// The faults that the arguments give when each is one of the options.
FanFaults FaultsOf(const Arguments& args) {
  FanFaults faults;
  // The call itself moves i from the option to its value, and ++i then steps to the next option:
  // with three options i goes 0 to 1, 2 to 3 and 4 to 5.
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string error;
    EXPECT_EQ(TakeFanFaultOption(args, i, faults, error), FaultOption::Taken) << args[i];
    EXPECT_TRUE(error.empty()) << error;
  }
  return faults;
}

TEST(FanFaultOptions, EachOptionSetsItsOwnFault) {
  const FanFaults silent = FaultsOf({"--silent-after", "4"});
  EXPECT_EQ(silent.silentAfter, 4);
  EXPECT_FALSE(silent.wrongAnswer);
  EXPECT_FALSE(silent.unplugAt);

  const FanFaults wrong = FaultsOf({"--wrong-echo-at", "1"});
  // Has to end the test when unset, because the next line reads through wrongAnswer.
  ASSERT_TRUE(wrong.wrongAnswer);
  EXPECT_EQ(wrong.wrongAnswer->report, 1);
  // The whole answer is wrong, not one byte of it.
  EXPECT_FALSE(wrong.wrongAnswer->onlyByte);
  EXPECT_FALSE(wrong.silentAfter);
  EXPECT_FALSE(wrong.unplugAt);

  const FanFaults unplug = FaultsOf({"--unplug-at", "320"});
  EXPECT_EQ(unplug.unplugAt, 320);
  EXPECT_FALSE(unplug.silentAfter);
  EXPECT_FALSE(unplug.wrongAnswer);

  const FanFaults all =
      FaultsOf({"--unplug-at", "9", "--silent-after", "7", "--wrong-echo-at", "2"});
  EXPECT_EQ(all.unplugAt, 9);
  EXPECT_EQ(all.silentAfter, 7);
  ASSERT_TRUE(all.wrongAnswer);
  EXPECT_EQ(all.wrongAnswer->report, 2);
}

TEST(FanFaultOptions, ARefusedValueNamesTheOptionAndAnotherOptionIsLeftAlone) {
  struct Case {
    Arguments args;
    FaultOption outcome;
    // A missing value leaves i on the option at 0, while a value that is there but refused has
    // already been stepped onto, giving 1.
    std::size_t next;  // where `i` is afterwards
  };
  // The largest report number taken is 1073741824, which is 2 to the power of 30; one more is
  // refused.
  const Case cases[] = {
      {{"--silent-after"}, FaultOption::Bad, 0},
      {{"--silent-after", "0"}, FaultOption::Bad, 1},
      {{"--wrong-echo-at", "-2"}, FaultOption::Bad, 1},
      {{"--unplug-at", "x"}, FaultOption::Bad, 1},
      {{"--unplug-at", "1073741825"}, FaultOption::Bad, 1},
      {{"--unplug-at", "1073741824"}, FaultOption::Taken, 1},
      {{"--replug-after", "5"}, FaultOption::NotOne, 0},
      {{"5"}, FaultOption::NotOne, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    FanFaults faults;
    std::string error;
    std::size_t i = 0;
    EXPECT_EQ(TakeFanFaultOption(c.args, i, faults, error), c.outcome);
    EXPECT_EQ(i, c.next);
    if (c.outcome == FaultOption::Bad) {
      EXPECT_EQ(error, c.args[0] + " needs a report number, 1 or more");
    } else {
      EXPECT_TRUE(error.empty()) << error;
    }
    // Unless the option was taken, no fault may be set, even though the caller's object was passed
    // in.
    if (c.outcome != FaultOption::Taken) {
      EXPECT_FALSE(faults.silentAfter || faults.wrongAnswer || faults.unplugAt);
    }
  }
}

}  // namespace
}  // namespace rotalux
