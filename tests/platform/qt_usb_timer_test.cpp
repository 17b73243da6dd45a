#include "platform/qt_usb_timer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace rotalux {
namespace {

using namespace std::chrono_literals;

// Several intervals of the 5 ms timer, for waits in which no tick may come.
constexpr auto kSeveralIntervals = 30ms;

class QtUsbTimerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "qt_usb_timer_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }

  // Runs the event loop until `ticks` ticks have come; only the test's
  // timeout ends a wait for ticks that never come.
  void WaitForTicks(int ticks) {
    while (this->ticks < ticks) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }

  // Runs the event loop, nested when called from a tick, for a while.
  static void RunEventsFor(std::chrono::milliseconds time) {
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
  }

  // No tick comes for several intervals.
  void ExpectNoMoreTicks() {
    const int seen = ticks;
    RunEventsFor(kSeveralIntervals);
    EXPECT_EQ(ticks, seen);
  }

  int ticks = 0;
  std::function<void()> onTick;
  QtUsbTimer timer{[this] {
    ++ticks;
    if (onTick) onTick();
  }};
};

TEST_F(QtUsbTimerTest, TicksUntilDisabledFromOutsideOrByATick) {
  timer.SetEnabled(true);
  WaitForTicks(3);
  EXPECT_TRUE(timer.Enabled());
  timer.SetEnabled(false);
  ExpectNoMoreTicks();

  onTick = [&] { timer.SetEnabled(false); };
  timer.SetEnabled(true);
  WaitForTicks(4);
  EXPECT_FALSE(timer.Enabled());
  ExpectNoMoreTicks();
}

TEST_F(QtUsbTimerTest, ATickThatDisablesAndEnablesTheTimerKeepsItTicking) {
  onTick = [&] {
    timer.SetEnabled(false);
    timer.SetEnabled(true);
  };
  timer.SetEnabled(true);
  WaitForTicks(3);
  EXPECT_TRUE(timer.Enabled());
  timer.SetEnabled(false);
  ExpectNoMoreTicks();
}

// A message box in a tick handler runs the event loop: ticks go on in it
// while the timer is enabled, and none comes while it is disabled.
TEST_F(QtUsbTimerTest, TicksInAHandlersOwnEventLoopComeOnlyWhileTheTimerIsEnabled) {
  int nestedTicks = 0;
  onTick = [&] {
    if (ticks > 1) {
      // What CheckAnswer does on a tick that goes on.
      timer.SetEnabled(false);
      timer.SetEnabled(true);
      ++nestedTicks;
      return;
    }
    timer.SetEnabled(false);
    RunEventsFor(kSeveralIntervals);
    EXPECT_EQ(nestedTicks, 0) << "ticked while disabled";
    timer.SetEnabled(true);
    while (nestedTicks < 2) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    timer.SetEnabled(false);
  };
  timer.SetEnabled(true);
  WaitForTicks(1);
  EXPECT_EQ(nestedTicks, 2);
  EXPECT_FALSE(timer.Enabled());
  ExpectNoMoreTicks();
}

}  // namespace
}  // namespace rotalux
