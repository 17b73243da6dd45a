#include "transfer/session/device_link.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "fake_fans/simulated_hid.h"
#include "support/stepped_transfer.h"
#include "support/test_images.h"
#include "support/transfer_doubles.h"
#include "transfer/session/download_texts.h"

namespace rotalux {
namespace {

using testing::FailingNotifications;

using Statuses = std::vector<std::string>;

class DeviceLinkTest : public ::testing::Test, protected testing::OneSteppedLink {};

TEST_F(DeviceLinkTest, FanPresentAtStartUpIsOpenedWithNineByteReports) {
  hid.AddFan();
  link.StartUp(hid);

  EXPECT_EQ(ui.statuses, Statuses{kUsbConnectedText});
  EXPECT_TRUE(link.Link().Connected());
  EXPECT_EQ(link.Link().InputReportLength, kReportLength);
  EXPECT_EQ(link.Link().OutputReportLength, kReportLength);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(DeviceLinkTest, AFanThisUserMayNotOpenIsFoundWithoutHandlesAndWithTheReason) {
  FanBehaviour forbidden;
  forbidden.openError = EACCES;
  const std::string fan = hid.AddFan(forbidden);
  link.StartUp(hid);

  EXPECT_TRUE(link.Link().Connected());
  EXPECT_EQ(link.Link().DevicePath(), fan);
  EXPECT_EQ(link.Link().WriteHandle(), nullptr);
  EXPECT_EQ(link.Link().OpenError(), EACCES);

  hid.Behave(fan, {});
  ASSERT_TRUE(link.Link().FindDevice());
  EXPECT_NE(link.Link().WriteHandle(), nullptr);
  EXPECT_EQ(link.Link().OpenError(), 0);
}

TEST_F(DeviceLinkTest, FanAbsentAtStartUpShowsDisconnect) {
  link.StartUp(hid);

  EXPECT_EQ(ui.statuses, Statuses{kUsbDisconnectText});
  EXPECT_FALSE(link.Link().Connected());
  EXPECT_EQ(link.Link().InputReportLength, 0);
}

TEST_F(DeviceLinkTest, ArrivalsOpenTheFanOnlyWhileDisconnected) {
  link.StartUp(hid);
  const std::string mouse = hid.AddDevice(0x046D, 0xC077);
  link.OnDeviceChange(DeviceChange::Arrival);
  EXPECT_EQ(ui.statuses, (Statuses{kUsbDisconnectText, kUsbDisconnectText}));

  const std::string fan = hid.AddFan();
  link.OnDeviceChange(DeviceChange::Arrival);
  EXPECT_EQ(ui.statuses.back(), kUsbConnectedText);
  EXPECT_EQ(link.Link().DevicePath(), fan);

  hid.AddDevice(0x046D, 0xC52B);
  link.OnDeviceChange(DeviceChange::Arrival);
  EXPECT_EQ(ui.statuses.size(), 3u);
}

TEST_F(DeviceLinkTest, RemovalOfTheFanDisconnectsAndDropsTheHandles) {
  const std::string fan = hid.AddFan();
  link.StartUp(hid);
  hid.Unplug(fan);
  hid.DeliverDeviceChanges();

  EXPECT_EQ(ui.statuses, (Statuses{kUsbConnectedText, kUsbDisconnectText}));
  EXPECT_FALSE(link.Link().Connected());
  EXPECT_EQ(link.Link().ReadHandle(), nullptr);
  EXPECT_EQ(link.Link().WriteHandle(), nullptr);
}

TEST_F(DeviceLinkTest, FanFoundByARemovalWhileDisconnectedIsOpenedAndShownConnected) {
  link.StartUp(hid);
  const std::string mouse = hid.AddDevice(0x046D, 0xC077);
  // The fan's arrival is still queued behind the mouse's removal.
  const std::string fan = hid.AddFan();
  hid.Unplug(mouse);
  hid.DeliverDeviceChanges();

  EXPECT_EQ(ui.statuses.back(), kUsbConnectedText);
  EXPECT_TRUE(link.Link().Connected());
  EXPECT_EQ(link.Link().InputReportLength, kReportLength);
  link.StartDownload(testing::TestImage(0));
  EXPECT_EQ(hid.ReceivedReports(fan).size(), 1u);
}

TEST_F(DeviceLinkTest, FailedRegistrationIsShownAndTheFanIsStillUsed) {
  const std::string fan = hid.AddFan();
  FailingNotifications notifications;
  link.StartUp(notifications);

  const std::vector<std::pair<std::string, std::string>> box = {
      {"Failed to Register Device Notifications", "LED"}};
  EXPECT_EQ(ui.boxes, box);
  EXPECT_EQ(ui.statuses, Statuses{kUsbConnectedText});
  link.StartDownload(testing::TestImage(0));
  EXPECT_EQ(hid.ReceivedReports(fan).size(), 1u);
}

}  // namespace
}  // namespace rotalux
