#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <string>
#include <vector>

#include "asio_loop/asio_device_link.h"
#include "asio_loop/asio_poster.h"
#include "fake_fans/simulated_hid.h"
#include "support/recording_ui.h"
#include "support/test_images.h"
#include "transfer/fans/fan_discovery.h"
#include "transfer/fans/fan_group_download.h"

namespace rotalux {
namespace {

using testing::RecordingUi;
using testing::TestImage;

// Records like RecordingUi and stops the loop when a download ends.
class LoopStoppingUi : public RecordingUi {
 public:
  explicit LoopStoppingUi(boost::asio::io_context& io) : io_(io) {}
  void ShowEnd(const std::vector<DownloadOutcome>& outcomes) override {
    RecordingUi::ShowEnd(outcomes);
    io_.stop();
  }

 private:
  boost::asio::io_context& io_;
};

// The device link as the service runs it: the 5 ms Asio timer on the
// loop's one thread, device changes posted to the loop, on simulated fans.
// Every download ends, at the latest at the answer limit.
class AsioDownloadTest : public ::testing::Test {
 protected:
  AsioDownloadTest() { hid.SetPoster(PosterOn(io)); }

  boost::asio::io_context io;
  SimulatedHid hid;
  LoopStoppingUi ui{io};
};

TEST_F(AsioDownloadTest, ThreeLinesReachTheFanOnTheLoopsTimer) {
  const std::string fan = hid.AddFan();
  AsioDeviceLink link(io, hid, ui);
  link.StartUp(hid);
  link.StartDownload(TestImage(3));
  io.run();

  EXPECT_EQ(hid.ReceivedBytes(fan), TestImage(3));
  ASSERT_EQ(ui.ends.size(), 1u);
  EXPECT_EQ(ui.ends[0][0].result, DownloadResult::Done);
  EXPECT_FALSE(link.Timer().Enabled());
}

// The unplug reaches the link as a job posted to the loop, and ends the
// download there.
TEST_F(AsioDownloadTest, AFanUnpluggedMidDownloadEndsItOnTheLoop) {
  FanBehaviour unplugged;
  unplugged.faults.unplugAt = 25;
  const std::string fan = hid.AddFan(unplugged);
  AsioDeviceLink link(io, hid, ui);
  link.StartUp(hid);
  link.StartDownload(TestImage(1));
  io.run();

  EXPECT_EQ(hid.ReceivedReports(fan).size(), 25u);
  ASSERT_EQ(ui.ends.size(), 1u);
  EXPECT_EQ(ui.ends[0][0].result, DownloadResult::Unplugged);
  EXPECT_FALSE(link.Timer().Enabled());
}

// The links the fleet makes: one a fan, each on its own timer on the loop.
TEST_F(AsioDownloadTest, AGroupDownloadOnTheLoopsLinksReachesEveryFan) {
  const std::string first = hid.AddFan();
  const std::string second = hid.AddFan();
  SteadyClock clock;
  FanGroupDownload group(AsioFanLinks(io, hid), clock, ui);
  ASSERT_TRUE(hid.Register([&](DeviceChange change) { group.OnDeviceChange(change); }));
  group.Start(DiscoverFans(hid), TestImage(2), kAnswerLimit);
  io.run();

  EXPECT_EQ(hid.ReceivedBytes(first), TestImage(2));
  EXPECT_EQ(hid.ReceivedBytes(second), TestImage(2));
  ASSERT_EQ(ui.ends.size(), 1u);
  ASSERT_EQ(ui.ends[0].size(), 2u);
  for (const DownloadOutcome& outcome : ui.ends[0]) {
    EXPECT_EQ(outcome.result, DownloadResult::Done) << outcome.node;
  }
}

}  // namespace
}  // namespace rotalux
