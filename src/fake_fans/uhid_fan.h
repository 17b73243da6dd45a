#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "fake_fans/virtual_fan.h"

struct uhid_event;

namespace rotalux {

// The physical path of a virtual fan that is told none.
inline constexpr char kVirtualFanPhys[] = "rotalux-virtual-fan";
// The longest physical path or serial number UHID_CREATE2 holds: its fields
// are 64 bytes with the terminating NUL.
inline constexpr std::size_t kMostUhidTextBytes = 63;

// How the kernel shows a virtual fan: where it is plugged in (HID_PHYS) and
// the serial number it reports (HID_UNIQ), each at most kMostUhidTextBytes.
struct UhidIdentity {
  std::string phys = kVirtualFanPhys;
  std::string serial;
};

// A virtual fan that the kernel takes for a USB HID device: created through
// /dev/uhid, it gets a hidraw node, udev announces it, and hidapi lists it
// like the fan. Its reports are answered as the VirtualFan says.
class UhidFan {
 public:
  // Opens /dev/uhid for a fan; -1 with errno set when that fails.
  static int OpenUhid();

  // Takes over `uhid`, an open /dev/uhid or anything that speaks its events.
  UhidFan(int uhid, VirtualFan& fan, UhidIdentity identity = {});
  // Unplugs the fan and closes /dev/uhid.
  ~UhidFan();
  UhidFan(const UhidFan&) = delete;
  UhidFan& operator=(const UhidFan&) = delete;

  // Plugs the fan in, answers its reports, unplugs it and plugs it in again
  // as its faults say, until Stop; the fan stays plugged in. Throws
  // std::system_error when /dev/uhid fails.
  void Run();

  // Ends Run; safe from any thread and from a signal handler.
  void Stop();

  // Told each time the fan is plugged in (true) or unplugged (false), on the
  // thread of Run.
  std::function<void(bool pluggedIn)> onPlug;

 private:
  void PlugIn();
  void Unplug();
  void Handle(const uhid_event& event);
  void Send(const uhid_event& event);

  int uhid_;
  int stop_;
  VirtualFan& fan_;
  UhidIdentity identity_;
  bool pluggedIn_ = false;
  std::optional<std::chrono::steady_clock::time_point> replugAt_;
};

}  // namespace rotalux
