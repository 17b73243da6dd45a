#include "asio_loop/asio_usb_timer.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <chrono>
#include <functional>
#include <vector>

namespace rotalux {
namespace {

using namespace std::chrono_literals;

// A clock that moves only when the test moves it. The test's io_context
// checks its timers against it on every poll (the target builds Asio on
// select, not on epoll, whose timerfd would expire by the real clock).
struct SteppedClock {
  using duration = std::chrono::steady_clock::duration;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<SteppedClock>;
  static constexpr bool is_steady = true;
  static time_point now() { return current; }
  static inline time_point current{};
};

class AsioUsbTimerTest : public ::testing::Test {
 protected:
  AsioUsbTimerTest() { SteppedClock::current = {}; }

  // Moves the clock on by `time` and runs every handler then due, and those
  // they make due, up to a bound; returns the times, from the start, of the
  // ticks that came.
  std::vector<std::chrono::milliseconds> Advance(std::chrono::milliseconds time) {
    SteppedClock::current += time;
    ticks.clear();
    for (int polls = 0; polls < kMostPolls && io.poll() > 0; ++polls) io.restart();
    io.restart();
    return ticks;
  }

  static constexpr int kMostPolls = 100;

  static std::chrono::milliseconds Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        SteppedClock::current.time_since_epoch());
  }

  using Ticks = std::vector<std::chrono::milliseconds>;

  boost::asio::io_context io;
  Ticks ticks;
  std::function<void()> onTick;
  BasicAsioUsbTimer<SteppedClock> timer{io, [this] {
                                          ticks.push_back(Now());
                                          if (onTick) onTick();
                                        }};
};

TEST_F(AsioUsbTimerTest, TicksEveryIntervalUntilDisabledFromOutsideOrByATick) {
  timer.SetEnabled(true);
  EXPECT_EQ(Advance(4ms), Ticks{});
  EXPECT_EQ(Advance(1ms), Ticks{5ms});
  EXPECT_EQ(Advance(5ms), Ticks{10ms});
  EXPECT_TRUE(timer.Enabled());
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(Advance(30ms), Ticks{});

  onTick = [&] { timer.SetEnabled(false); };
  timer.SetEnabled(true);
  EXPECT_EQ(Advance(5ms), Ticks{45ms});
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(Advance(30ms), Ticks{});
}

// What CheckAnswer does on a tick that goes on: it disables the timer and
// enables it again. The next tick stays due one interval after this one
// was, and only one tick comes an interval.
TEST_F(AsioUsbTimerTest, ATickThatDisablesAndEnablesItKeepsTheCadence) {
  onTick = [&] {
    timer.SetEnabled(false);
    timer.SetEnabled(true);
  };
  timer.SetEnabled(true);
  EXPECT_EQ(Advance(5ms), Ticks{5ms});
  EXPECT_EQ(Advance(5ms), Ticks{10ms});
  EXPECT_TRUE(timer.Enabled());
  timer.SetEnabled(false);
  EXPECT_EQ(Advance(30ms), Ticks{});
}

// The loop runs a tick 3 ms late: the next is still due 5 ms after the
// late one was due, so the lateness does not add to the download's time.
TEST_F(AsioUsbTimerTest, ALateTickLeavesTheNextDueOnTheCadence) {
  onTick = [&] {
    timer.SetEnabled(false);
    timer.SetEnabled(true);
  };
  timer.SetEnabled(true);
  EXPECT_EQ(Advance(8ms), Ticks{8ms});
  EXPECT_EQ(Advance(1ms), Ticks{});
  EXPECT_EQ(Advance(1ms), Ticks{10ms});
}

// Late by more than an interval, the tick is followed by one more at once,
// the one due meanwhile, and the next is due an interval after that: the
// ticks missed are not made up in a burst.
TEST_F(AsioUsbTimerTest, ATickLateByIntervalsIsFollowedByOneAndThenTheCadence) {
  timer.SetEnabled(true);
  EXPECT_EQ(Advance(17ms), (Ticks{17ms, 17ms}));
  EXPECT_EQ(Advance(4ms), Ticks{});
  EXPECT_EQ(Advance(1ms), Ticks{22ms});
}

// Enabled from outside a tick, the first tick comes a full interval from
// now, however long ago the last one was due.
TEST_F(AsioUsbTimerTest, EnabledFromOutsideATickItStartsAFullIntervalFromNow) {
  timer.SetEnabled(true);
  EXPECT_EQ(Advance(5ms), Ticks{5ms});
  timer.SetEnabled(false);
  EXPECT_EQ(Advance(7ms), Ticks{});
  timer.SetEnabled(true);
  EXPECT_EQ(Advance(4ms), Ticks{});
  EXPECT_EQ(Advance(1ms), Ticks{17ms});
}

// Two links' timers due at once: the loop has taken both expired waits when
// the first tick disables the other timer, or disables and enables it. Asio
// runs the other's expired wait all the same; it must not tick then.
// (Of two waits due at once, the one started first runs first.)
TEST_F(AsioUsbTimerTest, ATimerDisabledWhileItsDueTickWaitsToRunDoesNotTick) {
  int otherTicks = 0;
  BasicAsioUsbTimer<SteppedClock> other{io, [&] { ++otherTicks; }};
  onTick = [&] { other.SetEnabled(false); };
  timer.SetEnabled(true);
  other.SetEnabled(true);
  EXPECT_EQ(Advance(5ms), Ticks{5ms});
  EXPECT_EQ(otherTicks, 0);

  onTick = [&] {
    other.SetEnabled(false);
    other.SetEnabled(true);
  };
  other.SetEnabled(true);
  EXPECT_EQ(Advance(5ms), Ticks{10ms});
  EXPECT_EQ(otherTicks, 0) << "ticked on the wait it was enabled before";
  onTick = nullptr;
  timer.SetEnabled(false);
  EXPECT_EQ(Advance(5ms), Ticks{});
  EXPECT_EQ(otherTicks, 1);
}

}  // namespace
}  // namespace rotalux
