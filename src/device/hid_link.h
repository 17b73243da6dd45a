#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "device/hid_device.h"
#include "device/read_event.h"

namespace rotalux {

// Only the vendor and product ids tell the fan from other HID interfaces.
bool IsFan(const HidDeviceInfo& device);

// The connection to the fan, one per process. Discovery runs on the
// interface thread; the report reader reads Connected, the read handle and
// the ReadEvent while discovery replaces them.
class HidLink {
 public:
  explicit HidLink(HidBackend& backend) : backend_(backend) {}

  // Enumerates afresh and opens the first interface that is the fan, with
  // new read and write handles. Drops the old handles first, found or not.
  bool FindDevice();

  // FindDevice, and on success the report lengths.
  bool OpenDevice();

  bool Connected() const { return connected_.load(); }
  // Only the removal handling clears it.
  void ClearConnected() { connected_.store(false); }

  std::shared_ptr<HidHandle> ReadHandle() const;
  std::shared_ptr<HidHandle> WriteHandle() const;

  // How many discoveries have found the fan so far.
  std::uint64_t Discoveries() const;
  // The read handle if a discovery after the first `discoveries` opened it;
  // null otherwise.
  std::shared_ptr<HidHandle> ReadHandleAfter(std::uint64_t discoveries) const;

  const std::string& DevicePath() const { return devicePath_; }
  ReadEvent& readEvent() { return readEvent_; }

  // 0 until the fan has been opened, then the fixed report length.
  std::uint16_t InputReportLength = 0;
  std::uint16_t OutputReportLength = 0;

 private:
  void DropHandles();

  HidBackend& backend_;
  std::string devicePath_;
  std::atomic<bool> connected_ = false;
  // The handles are replaced as one value; a dropped handle closes when its
  // last user lets go of it.
  mutable std::mutex handlesMutex_;
  std::shared_ptr<HidHandle> readHandle_;
  std::shared_ptr<HidHandle> writeHandle_;
  std::uint64_t discoveries_ = 0;
  ReadEvent readEvent_;
};

}  // namespace rotalux
