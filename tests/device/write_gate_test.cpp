/*
 * Runs writes through a WriteGate as lambdas and holds one of them on a promise, so the test and
 * not the clock decides when it ends. A write that outlasts its limit gives TimedOut, and later
 * writes must not run ahead of it.
 */
#include "device/write_gate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <vector>

namespace rotalux {
namespace {

using namespace std::chrono_literals;

// Long enough that only a write that cannot finish ever reaches it.
constexpr auto kPatience = std::chrono::hours(1);

TEST(WriteGate, GivesTheResultOfAWriteThatFinishesInTime) {
  WriteGate gate;
  for (WriteOutcome outcome : {WriteOutcome::Written, WriteOutcome::FailedAtOnce}) {
    EXPECT_EQ(gate.Write([=] { return outcome; }, kPatience), outcome);
  }
}

TEST(WriteGate, WriteThatOutlivesItsLimitIsNeverOvertaken) {
  WriteGate gate;
  std::vector<int> order;  // each write appends before it returns
  std::promise<void> release;
  std::promise<void> firstReturning;
  auto stuck = [&] {
    release.get_future().wait();
    order.push_back(1);
    firstReturning.set_value();
    return WriteOutcome::Written;
  };
  EXPECT_EQ(gate.Write(stuck, 10ms), WriteOutcome::TimedOut);

  bool secondRan = false;
  EXPECT_EQ(gate.Write(
                [&] {
                  secondRan = true;
                  return WriteOutcome::Written;
                },
                10ms),
            WriteOutcome::TimedOut);

  release.set_value();
  // By now 1 is in the list, but the stuck write may not have returned yet. The third write
  // therefore gets kPatience and not 10ms, or it could time out in that gap.
  firstReturning.get_future().wait();
  EXPECT_EQ(gate.Write(
                [&] {
                  order.push_back(3);
                  return WriteOutcome::Written;
                },
                kPatience),
            WriteOutcome::Written);
  EXPECT_FALSE(secondRan);
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace rotalux
