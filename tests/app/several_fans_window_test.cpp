#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "download_window_fixture.h"
#include "fan/download_image.h"

namespace rotalux {
namespace {

const std::vector<std::string> kTwoFansAndAll = {"1-1", "1-2", "All fans"};

class SeveralFansWindowTest : public DownloadWiringTest {
 protected:
  SeveralFansWindowTest() { QTest::keyClicks(Edit(1), "HI"); }

  std::vector<std::uint8_t> Image() { return BuildDownloadImage(form.Table()); }
};

// Each way of answering which fan: the answer decides who receives the table,
// and the question comes once for as long as the answer holds.
TEST_F(SeveralFansWindowTest, DownloadAsksOnceWhichFanAndSendsToTheOnesChosen) {
  struct Case {
    std::size_t answer;
    std::vector<bool> received;
  };
  for (const Case& c : {Case{0, {true, false}}, Case{1, {false, true}}, Case{2, {true, true}}}) {
    SCOPED_TRACE(c.answer);
    SimulatedHid fans;
    fans.SetPoster(PostToEventLoop);
    const std::vector<std::string> paths = {fans.AddFan(), fans.AddFan()};
    ScriptedPrompts answers;
    TMainForm window(answers, fans, fans);
    QTest::keyClicks(window.Row(0).Edit(), "HI");
    const std::vector<std::uint8_t> image = BuildDownloadImage(window.Table());
    answers.QueueChoice(c.answer);

    for (int download = 1; download <= 2; ++download) {
      const std::size_t shown = answers.History().size();
      QTest::mouseClick(window.findChild<QPushButton*>("BtnSend"), Qt::LeftButton);
      WaitUntil(
          [&] { return answers.History().size() > shown && !answers.History().back().question; });
      EXPECT_EQ(answers.History().back().text, kSuccess);
      for (std::size_t fan = 0; fan < paths.size(); ++fan) {
        EXPECT_EQ(fans.ReceivedBytes(paths[fan]).size(),
                  c.received[fan] ? download * image.size() : 0u)
            << paths[fan];
      }
    }
    ASSERT_EQ(answers.Choices().size(), 1u);
    EXPECT_EQ(answers.Choices()[0], kTwoFansAndAll);
    EXPECT_EQ(answers.History()[0].text, "Several fans are connected. Send to which fan?");
  }
}

TEST_F(SeveralFansWindowTest, CancellingTheQuestionSendsNothingAndAsksAgainNextTime) {
  const std::vector<std::string> fans = PlugInFans({{}, {}});
  prompts.QueueChoice(std::nullopt);
  Click("BtnSend");
  EXPECT_EQ(prompts.History().size(), 1u);
  for (const std::string& fan : fans) EXPECT_TRUE(hid.ReceivedReports(fan).empty());

  prompts.QueueChoice(1);
  DownloadToTheEnd();
  EXPECT_EQ(prompts.Choices().size(), 2u);
  EXPECT_EQ(hid.ReceivedBytes(fans[1]), Image());
}

TEST_F(SeveralFansWindowTest, TheChoiceIsForgottenOnceItsFanHasGone) {
  const std::vector<std::string> fans = PlugInFans({{}, {}, {}});
  prompts.QueueChoice(1);
  DownloadToTheEnd();

  hid.SetPoster(nullptr);
  hid.Unplug(fans[1]);
  hid.DeliverDeviceChanges();
  hid.Plug(fans[1]);
  hid.DeliverDeviceChanges();
  hid.SetPoster(PostToEventLoop);
  prompts.QueueChoice(0);
  DownloadToTheEnd();
  EXPECT_EQ(prompts.Choices().size(), 2u);
  EXPECT_EQ(hid.ReceivedBytes(fans[0]), Image());
}

// With all fans chosen, a fan unplugged halfway fails alone: the others take
// the whole table, the end message names the one that failed, and the
// status panel still says that some fan is connected.
TEST_F(SeveralFansWindowTest, AFanUnpluggedDuringADownloadToAllIsNamedInTheEndMessage) {
  FanBehaviour leaving;
  leaving.faults.unplugAt = 3;
  const std::vector<std::string> fans = PlugInFans({{}, leaving, {}});
  prompts.QueueChoice(3);
  EXPECT_EQ(DownloadToItsEnd(), "USB download failed on 1 of 3 fans:\n1-2: the fan was unplugged");
  EXPECT_EQ(hid.ReceivedBytes(fans[0]), Image());
  EXPECT_EQ(hid.ReceivedBytes(fans[2]), Image());
  EXPECT_EQ(hid.ReceivedReports(fans[1]).size(), 3u);
  WaitUntil([&] { return !Progress().isEmpty(); });
  EXPECT_EQ(UsbState(), kConnected);
}

// A fan this user may not open is told of once while it stays connected,
// with its node, the reason and the fix; a Download to it fails at once
// with the same text, and the status panel keeps its meaning.
TEST_F(SeveralFansWindowTest, AFanThatMayNotBeOpenedIsToldOfOnceAndADownloadToItFailsAtOnce) {
  FanBehaviour locked;
  locked.openError = EACCES;
  const std::string fan = PlugInFans({locked})[0];
  ASSERT_EQ(prompts.History().size(), 1u);
  const std::string told = prompts.History()[0].text;
  EXPECT_EQ(told.rfind("the fan at " + fan + " cannot be opened: Permission denied\n", 0), 0u)
      << told;
  for (const char* part :
       {"/etc/udev/rules.d/70-rotalux-fan.rules", "sudo udevadm control --reload",
        "sudo udevadm trigger --subsystem-match=hidraw"}) {
    EXPECT_NE(told.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(prompts.History()[0].caption, "LED");
  EXPECT_EQ(UsbState(), kConnected);

  // Another interface coming and going does not tell of it again.
  PlugInFans({});
  hid.SetPoster(nullptr);
  const std::string mouse = hid.AddDevice(0x046D, 0xC077);
  hid.Unplug(mouse);
  hid.Plug(mouse);
  hid.DeliverDeviceChanges();
  hid.SetPoster(PostToEventLoop);
  EXPECT_EQ(prompts.History().size(), 1u);

  Click("BtnSend");
  ASSERT_EQ(prompts.History().size(), 2u);
  EXPECT_EQ(prompts.History()[1].text, told);
  EXPECT_TRUE(hid.ReceivedReports(fan).empty());

  // Gone and back, it is told of again.
  hid.SetPoster(nullptr);
  hid.Unplug(fan);
  hid.DeliverDeviceChanges();
  hid.Plug(fan);
  hid.DeliverDeviceChanges();
  hid.SetPoster(PostToEventLoop);
  EXPECT_EQ(prompts.History().size(), 3u);
}

}  // namespace
}  // namespace rotalux
