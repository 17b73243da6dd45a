#include "platform/hidraw_scan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "transfer/hid_io/fan_match.h"

namespace rotalux {
namespace {

namespace fs = std::filesystem;

// A /sys of the test's own making: class/hidraw and, for interfaces linked
// as the kernel links them, devices.
class HidrawScanTest : public ::testing::Test {
 protected:
  HidrawScanTest()
      : folder_(fs::temp_directory_path() / ("hidraw-scan-" + std::to_string(getpid()))),
        classFolder_(folder_ / "class" / "hidraw") {
    fs::remove_all(folder_);
    fs::create_directories(classFolder_);
  }
  ~HidrawScanTest() override { fs::remove_all(folder_); }

  // An interface in plain folders; an empty text leaves its file out.
  void AddInterface(const std::string& name, const std::string& hidId, const std::string& devname) {
    fs::create_directories(classFolder_ / name / "device");
    if (!devname.empty()) Write(classFolder_ / name / "uevent", "MAJOR=241\nMINOR=0\n" + devname);
    if (!hidId.empty()) {
      Write(classFolder_ / name / "device" / "uevent",
            "DRIVER=hid-generic\n" + hidId + "\nHID_NAME=Some device\n");
    }
  }

  // An interface of the fan's HID device at devices/<hidDevice>, linked as
  // sysfs links it: class/hidraw/<name> to the node's folder under the HID
  // device, and that folder's `device` back up to the HID device. The HID
  // device's uevent holds its ids and `hidLines`.
  void AddLinkedInterface(const std::string& name, const std::string& hidDevice,
                          const std::string& hidLines) {
    const fs::path device = folder_ / "devices" / hidDevice;
    const fs::path node = device / "hidraw" / name;
    fs::create_directories(node);
    Write(node / "uevent", "MAJOR=241\nMINOR=0\nDEVNAME=" + name);
    Write(device / "uevent",
          "DRIVER=hid-generic\nHID_ID=0003:00000C45:00007701\nHID_NAME=LED fan\n" + hidLines);
    fs::create_directory_symlink("../..", node / "device");
    fs::create_directory_symlink(fs::relative(node, classFolder_), classFolder_ / name);
  }

  void RemoveInterface(const std::string& name) { fs::remove_all(classFolder_ / name); }
  void RemoveDevices() { fs::remove_all(folder_ / "devices"); }

  std::vector<HidDeviceInfo> Scan() const { return ScanHidraw(classFolder_.string()); }

 private:
  static void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text << "\n";
  }

  fs::path folder_;
  fs::path classFolder_;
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

TEST_F(HidrawScanTest, NamesThePortAndSerialOfTheHidDevice) {
  struct Case {
    const char* why;
    std::string hidDevice;
    std::string hidLines;
    std::string port;
    std::string serial;
  };
  const std::string usbBus1 = "pci0000:00/0000:00:14.0/usb1/";
  const std::string uhid = "virtual/misc/uhid/0003:0C45:7701.0001";
  const Case cases[] = {
      {"on a hub's port: the USB port path, not HID_PHYS",
       usbBus1 + "1-1/1-1.2/1-1.2:1.0/0003:0C45:7701.0003",
       "HID_PHYS=usb-0000:00:14.0-1.2/input0\nHID_UNIQ=", "1-1.2", ""},
      {"on a root hub's port, second interface", usbBus1 + "1-4/1-4:1.1/0003:0C45:7701.0004",
       "HID_PHYS=usb-0000:00:14.0-4/input1\nHID_UNIQ=F4N-0042", "1-4", "F4N-0042"},
      {"three hubs deep on bus 10, without HID_PHYS",
       "pci0000:00/0000:00:14.0/usb10/10-3/10-3.1/10-3.1.12/10-3.1.12:2.0/0003:0C45:7701.0005", "",
       "10-3.1.12", ""},
      {"uhid: HID_PHYS", uhid, "HID_PHYS=rotalux-virtual-fan\nHID_UNIQ=VF-1", "rotalux-virtual-fan",
       "VF-1"},
      {"uhid: HID_PHYS without its interface", uhid, "HID_PHYS=usb-0000:00:14.0-1.2/input0",
       "usb-0000:00:14.0-1.2", ""},
      {"uhid: HID_PHYS without an interface numbered past 9", uhid, "HID_PHYS=rig-7/input12",
       "rig-7", ""},
      {"uhid: HID_PHYS that is a port path", uhid, "HID_PHYS=1-1.3", "1-1.3", ""},
      {"uhid: no HID_PHYS", uhid, "", "", ""},
      {"uhid: empty HID_PHYS", uhid, "HID_PHYS=\nHID_UNIQ=", "", ""},
      {"Bluetooth through a USB adapter: HID_PHYS, not the adapter's port",
       usbBus1 + "1-10/1-10:1.0/bluetooth/hci0/hci0:256/0005:046D:B01E.0006",
       "HID_PHYS=9c:b6:d0:11:22:33\nHID_UNIQ=00:1f:20:aa:bb:cc", "9c:b6:d0:11:22:33",
       "00:1f:20:aa:bb:cc"},
      {"I2C", "pci0000:00/0000:00:15.0/i2c_designware.0/i2c-1/i2c-ELAN0001:00/0018:04F3:3147.0001",
       "HID_PHYS=i2c-ELAN0001:00", "i2c-ELAN0001:00", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    AddLinkedInterface("hidraw0", c.hidDevice, c.hidLines);
    const std::vector<HidDeviceInfo> devices = Scan();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].path, "/dev/hidraw0");
    EXPECT_EQ(devices[0].port, c.port);
    EXPECT_EQ(devices[0].serial, c.serial);
    RemoveInterface("hidraw0");
    RemoveDevices();
  }
}

TEST(HidrawScan, NoHidrawFolderListsNothing) {
  EXPECT_TRUE(ScanHidraw("/nonexistent/class/hidraw").empty());
}

}  // namespace
}  // namespace rotalux
