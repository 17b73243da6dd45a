#pragma once

#include <string>
#include <vector>

#include "transfer/hid_io/hid_device.h"

namespace rotalux {

inline constexpr char kSysClassHidraw[] = "/sys/class/hidraw";

// Every hidraw interface present now, read straight from sysfs: its node
// (/dev/ and the kernel's DEVNAME), the vendor, product and serial number
// (HID_UNIQ) of its HID device, and its port: the port path of the USB device
// it is on, from where the HID device sits in /sys/devices, else HID_PHYS;
// in the order of the nodes' numbers. Discovery runs before every report and
// needs no more: a directory listing, two small reads and one path resolution
// per interface. hid_enumerate also builds a udev device, the USB strings and
// the report descriptor's usages of each; it measured twenty times as long,
// over 5 ms for one interface under emulation, which held every report of a
// download back by a tick.
std::vector<HidDeviceInfo> ScanHidraw(const std::string& classFolder = kSysClassHidraw);

}  // namespace rotalux
