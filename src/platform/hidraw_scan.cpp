#include "platform/hidraw_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace rotalux {

namespace {

// A uevent file is a few short lines; the part read here holds them all.
constexpr std::size_t kUeventBytes = 4096;

std::string ReadSmallFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text(kUeventBytes, '\0');
  const ssize_t got = read(fd, text.data(), text.size());
  close(fd);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

// The value of KEY=VALUE on a line of a uevent file.
std::optional<std::string_view> UeventValue(std::string_view uevent, std::string_view key) {
  std::size_t start = 0;
  while (start < uevent.size()) {
    std::size_t end = uevent.find('\n', start);
    if (end == std::string_view::npos) end = uevent.size();
    const std::string_view line = uevent.substr(start, end - start);
    if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=') {
      return line.substr(key.size() + 1);
    }
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<std::uint32_t> Hex(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// HID_ID=BUS:VENDOR:PRODUCT, each in hex: "0003:00000C45:00007701".
bool ReadIds(std::string_view uevent, HidDeviceInfo& device) {
  const std::optional<std::string_view> id = UeventValue(uevent, "HID_ID");
  if (!id) return false;
  const std::size_t first = id->find(':');
  const std::size_t second = id->find(':', first + 1);
  if (first == std::string_view::npos || second == std::string_view::npos) return false;
  const auto vendor = Hex(id->substr(first + 1, second - first - 1));
  const auto product = Hex(id->substr(second + 1));
  if (!vendor || !product || *vendor > 0xFFFF || *product > 0xFFFF) return false;
  device.vendorId = static_cast<std::uint16_t>(*vendor);
  device.productId = static_cast<std::uint16_t>(*product);
  return true;
}

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The ports from the root hub down, as a USB device's name has them: "1.2".
bool DottedNumbers(std::string_view text) {
  for (;;) {
    const std::size_t dot = text.find('.');
    if (!AllDigits(text.substr(0, dot))) return false;
    if (dot == std::string_view::npos) return true;
    text.remove_prefix(dot + 1);
  }
}

// A USB device's kernel name: its bus number and its ports, "1-1.2".
bool IsUsbDeviceName(std::string_view name) {
  const std::size_t dash = name.find('-');
  return dash != std::string_view::npos && AllDigits(name.substr(0, dash)) &&
         DottedNumbers(name.substr(dash + 1));
}

// An interface of that device: its name, configuration and number, "1-1.2:1.0".
bool IsInterfaceOf(std::string_view interface, std::string_view usbDevice) {
  if (!interface.starts_with(usbDevice)) return false;
  interface.remove_prefix(usbDevice.size());
  if (!interface.starts_with(':')) return false;
  interface.remove_prefix(1);
  const std::size_t dot = interface.find('.');
  return dot != std::string_view::npos && AllDigits(interface.substr(0, dot)) &&
         AllDigits(interface.substr(dot + 1));
}

// The port path of the USB device whose interface the HID device is on, from
// the HID device's folder as sysfs keeps it:
// .../usb1/1-1/1-1.2/1-1.2:1.0/0003:0C45:7701.0003 is on port 1-1.2.
// Devices that another bus (Bluetooth) or uhid carries have none.
std::optional<std::string> UsbPort(const std::string& hidDevice) {
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::canonical(hidDevice, error);
  if (error) return std::nullopt;
  const std::string usbInterface = resolved.parent_path().filename().string();
  const std::string usbDevice = resolved.parent_path().parent_path().filename().string();
  if (!IsUsbDeviceName(usbDevice) || !IsInterfaceOf(usbInterface, usbDevice)) return std::nullopt;
  return usbDevice;
}

// HID_PHYS without the interface that usbhid adds to it:
// "usb-0000:00:14.0-1.2/input0" is plugged in at "usb-0000:00:14.0-1.2".
std::string PhysicalPort(std::string_view hidUevent) {
  constexpr std::string_view kInput = "/input";
  std::string_view phys = UeventValue(hidUevent, "HID_PHYS").value_or("");
  const std::size_t input = phys.rfind(kInput);
  if (input != std::string_view::npos && AllDigits(phys.substr(input + kInput.size()))) {
    phys = phys.substr(0, input);
  }
  return std::string(phys);
}

// hidraw10 after hidraw9.
bool NumberedBefore(const std::string& a, const std::string& b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

}  // namespace

std::vector<HidDeviceInfo> ScanHidraw(const std::string& classFolder) {
  std::vector<std::string> names;
  if (DIR* folder = opendir(classFolder.c_str())) {
    while (const dirent* entry = readdir(folder)) {
      if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
    }
    closedir(folder);
  }
  std::sort(names.begin(), names.end(), NumberedBefore);

  std::vector<HidDeviceInfo> devices;
  for (const std::string& name : names) {
    const std::string interface = classFolder + "/" + name;
    HidDeviceInfo device;
    const std::string hidDevice = interface + "/device";
    const std::string hidUevent = ReadSmallFile(hidDevice + "/uevent");
    // An interface that goes away while it is read is simply not listed.
    if (!ReadIds(hidUevent, device)) continue;
    const std::string uevent = ReadSmallFile(interface + "/uevent");
    const std::optional<std::string_view> node = UeventValue(uevent, "DEVNAME");
    if (!node || node->empty()) continue;
    device.path = "/dev/" + std::string(*node);
    device.port = UsbPort(hidDevice).value_or(PhysicalPort(hidUevent));
    device.serial = UeventValue(hidUevent, "HID_UNIQ").value_or("");
    devices.push_back(std::move(device));
  }
  return devices;
}

}  // namespace rotalux
