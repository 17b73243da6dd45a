#include "platform/hidraw_scan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "transfer/hid_link.h"

namespace rotalux {
namespace {

namespace fs = std::filesystem;

// A /sys/class/hidraw of the test's own making.
class HidrawScanTest : public ::testing::Test {
 protected:
  HidrawScanTest()
      : folder_(fs::temp_directory_path() / ("hidraw-scan-" + std::to_string(getpid()))) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~HidrawScanTest() override { fs::remove_all(folder_); }

  // An interface as the kernel shows it; an empty text leaves its file out.
  void AddInterface(const std::string& name, const std::string& hidId, const std::string& devname) {
    fs::create_directories(folder_ / name / "device");
    if (!devname.empty()) Write(folder_ / name / "uevent", "MAJOR=241\nMINOR=0\n" + devname);
    if (!hidId.empty()) {
      Write(folder_ / name / "device" / "uevent",
            "DRIVER=hid-generic\n" + hidId + "\nHID_NAME=Some device\n");
    }
  }

  void RemoveInterface(const std::string& name) { fs::remove_all(folder_ / name); }

  std::vector<HidDeviceInfo> Scan() const { return ScanHidraw(folder_.string()); }

 private:
  static void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text << "\n";
  }

  fs::path folder_;
};

TEST_F(HidrawScanTest, ListsEveryHidInterfaceWithItsNodeAndIdsInTheOrderOfTheirNumbers) {
  AddInterface("hidraw10", "HID_ID=0003:00000C45:00007701", "DEVNAME=hidraw10");
  AddInterface("hidraw2", "HID_ID=0005:0000046D:0000B01E", "DEVNAME=hidraw2");
  AddInterface("hidraw1", "HID_ID=0003:00000c45:00007702", "DEVNAME=hidraw1");

  const std::vector<HidDeviceInfo> devices = Scan();
  ASSERT_EQ(devices.size(), 3u);
  EXPECT_EQ(devices[0].path, "/dev/hidraw1");
  EXPECT_EQ(devices[1].path, "/dev/hidraw2");
  EXPECT_EQ(devices[2].path, "/dev/hidraw10");
  EXPECT_EQ(devices[0].vendorId, 0x0C45);
  EXPECT_EQ(devices[0].productId, 0x7702);
  EXPECT_EQ(devices[1].vendorId, 0x046D);
  EXPECT_FALSE(IsFan(devices[0]));
  EXPECT_TRUE(IsFan(devices[2]));
}

TEST_F(HidrawScanTest, LeavesOutInterfacesWhoseIdsOrNodeCannotBeRead) {
  struct Case {
    const char* why;
    std::string hidId;
    std::string devname;
  };
  const Case cases[] = {
      {"no HID_ID", "", "DEVNAME=hidraw0"},
      {"no DEVNAME", "HID_ID=0003:00000C45:00007701", ""},
      {"empty DEVNAME", "HID_ID=0003:00000C45:00007701", "DEVNAME="},
      {"vendor not hex", "HID_ID=0003:0000XC45:00007701", "DEVNAME=hidraw0"},
      {"vendor above 16 bits", "HID_ID=0003:00010C45:00007701", "DEVNAME=hidraw0"},
      {"product missing", "HID_ID=0003:00000C45", "DEVNAME=hidraw0"},
      {"another key that ends in HID_ID", "XHID_ID=0003:00000C45:00007701", "DEVNAME=hidraw0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    AddInterface("hidraw0", c.hidId, c.devname);
    EXPECT_TRUE(Scan().empty());
    RemoveInterface("hidraw0");
  }
}

TEST(HidrawScan, NoHidrawFolderListsNothing) {
  EXPECT_TRUE(ScanHidraw("/nonexistent/class/hidraw").empty());
}

}  // namespace
}  // namespace rotalux
