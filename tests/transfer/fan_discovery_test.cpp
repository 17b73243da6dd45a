#include "transfer/fans/fan_discovery.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "fake_fans/simulated_hid.h"
#include "transfer/hid_io/hid_link.h"

namespace rotalux {
namespace {

// Two fans with a mouse between them; this user may not open the second fan
// until a test says otherwise.
class FanDiscoveryTest : public ::testing::Test {
 protected:
  FanDiscoveryTest() {
    first = hid.AddFan();
    mouse = hid.AddDevice(0x046D, 0xC077);
    FanBehaviour forbidden;
    forbidden.openError = EACCES;
    second = hid.AddFan(forbidden);
  }

  SimulatedHid hid;
  std::string first;
  std::string mouse;
  std::string second;
};

TEST_F(FanDiscoveryTest, ListsTheFansInOrderWithTheirPortsAndWhetherTheyMayBeOpened) {
  const std::vector<FanEntry> fans = DiscoverFans(hid);

  ASSERT_EQ(fans.size(), 2u);
  EXPECT_EQ(fans[0].path, first);
  EXPECT_EQ(fans[0].port, "1-1");
  EXPECT_EQ(fans[0].openError, 0);
  EXPECT_TRUE(fans[0].Ready());
  EXPECT_EQ(fans[1].path, second);
  EXPECT_EQ(fans[1].port, "1-3");
  EXPECT_EQ(fans[1].openError, EACCES);
  EXPECT_FALSE(fans[1].Ready());
  // Trying leaves nothing open.
  EXPECT_EQ(hid.OpenCount(first), 0);
  EXPECT_EQ(hid.OpenCount(second), 0);
}

TEST_F(FanDiscoveryTest, AnUnpluggedFanIsNotListed) {
  hid.Unplug(first);
  const std::vector<FanEntry> fans = DiscoverFans(hid);

  ASSERT_EQ(fans.size(), 1u);
  EXPECT_EQ(fans[0].Name(), "1-3");
}

struct Binding {
  const char* name;
  std::string selector;
  // Which fan the link opens: 0 none, 1 the first, 2 the second.
  int opens;
};

void PrintTo(const Binding& binding, std::ostream* out) {
  *out << binding.name;
}

class HidLinkBindingTest : public FanDiscoveryTest,
                           public ::testing::WithParamInterface<Binding> {};

TEST_P(HidLinkBindingTest, FindsOnlyTheFanTheSelectorNames) {
  hid.Behave(second, {});
  HidLink link(hid);
  link.BindTo(GetParam().selector);
  const bool found = link.OpenDevice();

  EXPECT_EQ(found, GetParam().opens != 0);
  EXPECT_EQ(link.Connected(), found);
  EXPECT_EQ(hid.OpenCount(first), GetParam().opens == 1 ? 2 : 0);
  EXPECT_EQ(hid.OpenCount(second), GetParam().opens == 2 ? 2 : 0);
  EXPECT_EQ(hid.OpenCount(mouse), 0);
  if (found) {
    EXPECT_EQ(link.DevicePath(), GetParam().opens == 1 ? first : second);
    EXPECT_NE(link.WriteHandle(), nullptr);
  } else {
    EXPECT_EQ(link.WriteHandle(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Selectors, HidLinkBindingTest,
    ::testing::Values(Binding{"Nothing", "", 1}, Binding{"FirstPort", "1-1", 1},
                      Binding{"SecondPort", "1-3", 2}, Binding{"SecondNode", "sim/hidraw2", 2},
                      Binding{"MouseNode", "sim/hidraw1", 0},
                      Binding{"AbsentNode", "sim/hidraw9", 0}, Binding{"AbsentPort", "1-9", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FanDiscoveryTest, ALinkBoundToAFanLosesItWhenItIsUnpluggedThoughAnotherFanIsThere) {
  hid.Behave(second, {});
  HidLink link(hid);
  link.BindTo("1-3");
  ASSERT_TRUE(link.OpenDevice());

  hid.Unplug(second);
  EXPECT_FALSE(link.FindDevice());
  EXPECT_EQ(hid.OpenCount(first), 0);

  hid.Plug(second);
  EXPECT_TRUE(link.FindDevice());
  EXPECT_EQ(link.DevicePath(), second);
}

// A fan that comes back ahead of the one a link holds, as a fan plugged in
// during a download may be listed first, does not take the link over.
TEST_F(FanDiscoveryTest, ALinkKeepsTheFanItHoldsWhenAnotherIsListedAheadOfIt) {
  hid.Behave(second, {});
  hid.Unplug(first);
  HidLink link(hid);
  ASSERT_TRUE(link.OpenDevice());
  ASSERT_EQ(link.DevicePath(), second);

  hid.Plug(first);
  EXPECT_TRUE(link.FindDevice());
  EXPECT_EQ(link.DevicePath(), second);
  EXPECT_EQ(link.Openings(), 1u);
  EXPECT_EQ(hid.OpenCount(first), 0);

  // Once its fan has gone, the link takes the first fan listed.
  hid.Unplug(second);
  EXPECT_TRUE(link.FindDevice());
  EXPECT_EQ(link.DevicePath(), first);
}

}  // namespace
}  // namespace rotalux
