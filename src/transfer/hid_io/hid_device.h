#pragma once

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fan/fan_protocol.h"

namespace rotalux {

// One HID interface present on the system, as enumeration lists it.
struct HidDeviceInfo {
  std::string path;
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  // Where the device is plugged in, a name that stays the same when it is
  // plugged into the same socket again: the USB port path ("1-1.2") of a
  // device on USB, otherwise the HID physical path without its interface
  // ("/input0"); empty when the system gives neither.
  std::string port;
  // The serial number the device reports; empty when it has none.
  std::string serial;
};

enum class WriteOutcome {
  Written,
  FailedAtOnce,        // the write could not even be started
  FailedOnCompletion,  // it was started and completed with an error
  TimedOut,            // not finished within the limit; it has been cancelled
  WaitFailed,          // waiting for the write went wrong otherwise
};

enum class ReadOutcome {
  Received,
  TimedOut,
  Cancelled,
  Failed,
};

// An opened HID interface. Reads and writes may run on different threads;
// Cancel may be called from any thread.
class HidHandle {
 public:
  virtual ~HidHandle() = default;

  // Writes one output report, waiting at most `limit` for it to finish.
  virtual WriteOutcome Write(const Report& report, std::chrono::milliseconds limit) = 0;

  // Reads one input report, waiting at most `limit` for it. Input reports
  // that arrive after the handle was opened are queued for it.
  virtual ReadOutcome Read(Report& report, std::chrono::milliseconds limit) = 0;

  // Ends the read pending on this handle with Cancelled, unless a report is
  // already there to be read; when no read is pending, the next one ends so.
  virtual void Cancel() = 0;

  // Whether a read has found the device gone; such a handle never works
  // again, even if a device comes back at the same path.
  virtual bool Gone() const = 0;
};

// A fan held for one download. While it lives, no other download, in this
// program or in another, can take the same fan; destroying it lets the fan go.
class FanLock {
 public:
  virtual ~FanLock() = default;
};

// What trying a fan's lock came to: the lock, or why there is none.
struct FanLockAttempt {
  // Held until it is destroyed; null when it was not taken.
  std::unique_ptr<FanLock> lock;
  // 0 when taken, kFanInUse when another download holds the fan, otherwise
  // why the fan's node could not be opened (an errno value).
  int error = 0;

  static constexpr int kFanInUse = EWOULDBLOCK;
  bool InUse() const { return error == kFanInUse; }
};

// The HID services of the system: the real one on hidapi, or a simulated fan.
class HidBackend {
 public:
  virtual ~HidBackend() = default;

  // Every HID interface present now, in enumeration order.
  virtual std::vector<HidDeviceInfo> Enumerate() = 0;

  // Opens an interface for reading and writing; null when that fails, with
  // errno saying why.
  virtual std::shared_ptr<HidHandle> Open(const std::string& path) = 0;

  // 0 when this process may open the interface for reading and writing,
  // otherwise the errno value that says why not. Leaves nothing open.
  virtual int Probe(const std::string& path) = 0;

  // Takes the lock of the interface at `path` for a download, or says why it
  // cannot, at once: it never waits for another download to end.
  virtual FanLockAttempt TryLock(const std::string& path) = 0;
};

}  // namespace rotalux
