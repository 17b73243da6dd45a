#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "fake_fans/virtual_fan.h"

struct uhid_event;

namespace rotalux {

// A virtual fan that the kernel takes for a USB HID device: created through
// /dev/uhid, it gets a hidraw node, udev announces it, and hidapi lists it
// like the fan. Its reports are answered as the VirtualFan says.
class UhidFan {
 public:
  // Opens /dev/uhid for a fan; -1 with errno set when that fails.
  static int OpenUhid();

  // Takes over `uhid`, an open /dev/uhid or anything that speaks its events.
  UhidFan(int uhid, VirtualFan& fan);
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
  bool pluggedIn_ = false;
  std::optional<std::chrono::steady_clock::time_point> replugAt_;
};

}  // namespace rotalux
