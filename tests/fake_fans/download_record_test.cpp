/*
 * Runs whole group downloads against simulated fans and checks the files a DownloadRecorder
 * leaves: a .bin with the bytes the fan took, and a .log with one line of digest, size and result
 * per download. The fixture's Download drives the transfer to its end and only then hands each
 * outcome to the recorder, so a fan has to be added to the recorder before the Download whose
 * files a test expects.
 */
#include "fake_fans/download_record.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "fan/payload_digest.h"
#include "support/file_system.h"
#include "support/stepped_transfer.h"
#include "support/test_images.h"
#include "transfer/fans/fan_discovery.h"
#include "transfer/fans/fan_group_download.h"

namespace rotalux {
namespace {

using testing::SteppedTransfer;
using testing::TestImage;

std::string Text(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The digest and size cover the bytes of one download, not the whole .bin file, which grows with
// every download.
std::string LogLine(const std::vector<std::uint8_t>& bytes, const char* result) {
  return Sha256Hex(bytes) + " " + std::to_string(bytes.size()) + " " + result + "\n";
}

// Downloads to simulated fans, stepped by hand, each end recorded in a
// temporary folder as the service records it.
class DownloadRecordTest : public ::testing::Test {
 protected:
  // Sends `image` to every fan and records each fan's end.
  void Download(const std::vector<std::uint8_t>& image) {
    FanGroupDownload group(rig.LinkFactory(), rig.clock, rig.ui);
    rig.hid.Register([&](DeviceChange change) { group.OnDeviceChange(change); });
    group.Start(DiscoverFans(rig.hid), image, kAnswerLimit);
    rig.TickWhile([&] { return group.Running(); });
    for (const DownloadOutcome& outcome : group.Outcomes()) {
      // A nullopt means no fault. A fan that was never added to the recorder gives it too.
      EXPECT_EQ(recorder.Record(outcome), std::nullopt) << outcome.node;
    }
  }

  // The order of these members matters: folder reads the path of temporary, and recorder takes
  // both rig.hid and folder.
  QTemporaryDir temporary;
  const std::string folder = temporary.path().toStdString();
  SteppedTransfer rig;
  DownloadRecorder recorder{rig.hid, folder};
};

TEST_F(DownloadRecordTest, EachDownloadAppendsWhatTheFanAcceptedAndALine) {
  const std::string good = rig.hid.AddFan();
  const std::string silent =
      rig.hid.AddFan(testing::Behaving([](FanBehaviour& fan) { fan.faults.silentAfter = 3; }));
  recorder.AddFan(good, "good");
  recorder.AddFan(silent, "quiet-1");

  Download(TestImage(1));
  // ReceivedBytes runs on over both downloads, so the size taken here marks where the second one
  // begins.
  const std::vector<std::uint8_t> silentFirst = rig.hid.ReceivedBytes(silent);
  Download(TestImage(2));

  const std::vector<std::uint8_t> first = TestImage(1);
  const std::vector<std::uint8_t> second = TestImage(2);
  EXPECT_EQ(testing::FileBytes(folder + "/good.bin"), Text(first) + Text(second));
  EXPECT_EQ(testing::FileBytes(folder + "/good.log"),
            LogLine(first, "done") + LogLine(second, "done"));
  // Each line of the silent fan has only the reports of its own download.
  const std::vector<std::uint8_t> silentAll = rig.hid.ReceivedBytes(silent);
  // Without more bytes than after the first download, the slice below would be empty or start past
  // the end.
  ASSERT_GT(silentAll.size(), silentFirst.size());
  const std::vector<std::uint8_t> silentSecond(silentAll.begin() + silentFirst.size(),
                                               silentAll.end());
  EXPECT_EQ(testing::FileBytes(folder + "/quiet-1.bin"), Text(silentAll));
  EXPECT_EQ(testing::FileBytes(folder + "/quiet-1.log"),
            LogLine(silentFirst, "silent") + LogLine(silentSecond, "silent"));
}

TEST_F(DownloadRecordTest, AFanNotRecordedLeavesNoFile) {
  rig.hid.AddFan();
  Download(TestImage(0));
  EXPECT_EQ(testing::DirectoryEntries(folder), std::vector<std::string>{});
}

TEST_F(DownloadRecordTest, AFolderThatIsNotThereIsNamedInTheFault) {
  const std::string fan = rig.hid.AddFan();
  DownloadRecorder nowhere(rig.hid, folder + "/gone");
  nowhere.AddFan(fan, "a");
  // The outcome is made by hand, with no download run. The missing folder shows only here, at the
  // .bin file.
  EXPECT_EQ(nowhere.Record({.result = DownloadResult::Done, .node = fan}),
            "cannot open " + folder + "/gone/a.bin: No such file or directory");
}

}  // namespace
}  // namespace rotalux
