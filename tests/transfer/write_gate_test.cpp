#include "transfer/hid_io/write_gate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <set>
#include <thread>
#include <vector>

#include "support/process_threads.h"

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

// A thread started for every report would cost a download more than its
// 5 ms ticks allow on a slow machine.
TEST(WriteGate, WritesShareOneThreadThatEndsWithTheGate) {
  const std::size_t before = ThreadsBefore();
  {
    WriteGate gate;
    std::set<std::thread::id> writers;
    for (int i = 0; i < 50; ++i) {
      gate.Write(
          [&] {
            writers.insert(std::this_thread::get_id());
            return WriteOutcome::Written;
          },
          kPatience);
    }
    EXPECT_EQ(writers.size(), 1u);
    EXPECT_FALSE(writers.contains(std::this_thread::get_id()));
    EXPECT_EQ(ThreadsOfThisProcess(), before + 1);
  }
  WaitForThreads(before);
}

TEST(WriteGate, AWriteStuckWhenTheGateGoesEndsItsThreadOnceItReturns) {
  const std::size_t before = ThreadsBefore();
  std::promise<void> release;
  {
    WriteGate gate;
    EXPECT_EQ(gate.Write(
                  [&] {
                    release.get_future().wait();
                    return WriteOutcome::Written;
                  },
                  10ms),
              WriteOutcome::TimedOut);
  }
  EXPECT_EQ(ThreadsOfThisProcess(), before + 1);
  release.set_value();
  WaitForThreads(before);
}

}  // namespace
}  // namespace rotalux
