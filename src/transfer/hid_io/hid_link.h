#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "transfer/hid_io/hid_device.h"
#include "transfer/hid_io/read_event.h"

namespace rotalux {

// The connection to one fan. Discovery runs on the interface thread; the
// report reader reads Connected, the read handle and the ReadEvent while
// discovery replaces them.
class HidLink {
 public:
  explicit HidLink(HidBackend& backend) : backend_(backend) {}

  // From now on discovery looks only for the fan that `selector`, a node or
  // a port path, names; an empty selector (the first) takes any fan.
  void BindTo(std::string selector) { selector_ = std::move(selector); }

  // Enumerates afresh and finds the fan: the one of the handles held while
  // it is still at their path and they work, and then it keeps them (the
  // fan's answers queue on the open read handle, and one that arrived after
  // a report was written would die with a dropped handle); otherwise the
  // first fan listed, for which it drops the handles and opens new ones.
  bool FindDevice();

  // Drops both handles; the next discovery opens new ones.
  void DropHandles();

  // FindDevice, and on success the report lengths.
  bool OpenDevice();

  // Tries the lock of the fan found last, for a download.
  FanLockAttempt LockFan() { return backend_.TryLock(devicePath_); }

  bool Connected() const { return connected_.load(); }
  // Only the removal handling clears it.
  void ClearConnected() { connected_.store(false); }

  std::shared_ptr<HidHandle> ReadHandle() const;
  std::shared_ptr<HidHandle> WriteHandle() const;

  // How many times discovery has opened the fan so far.
  std::uint64_t Openings() const;
  // The read handle if an opening after the first `openings` made it; null
  // otherwise.
  std::shared_ptr<HidHandle> ReadHandleOpenedAfter(std::uint64_t openings) const;

  const std::string& DevicePath() const { return devicePath_; }
  // Why the fan found last could not be opened (an errno value); 0 when it
  // was, or when no fan was found.
  int OpenError() const { return openError_; }
  ReadEvent& readEvent() { return readEvent_; }

  // 0 until the fan has been opened, then the fixed report length.
  std::uint16_t InputReportLength = 0;
  std::uint16_t OutputReportLength = 0;

 private:
  bool HoldsLiveHandlesOf(const std::string& path) const;
  std::shared_ptr<HidHandle> Open(const std::string& path);

  HidBackend& backend_;
  std::string selector_;
  std::string devicePath_;
  int openError_ = 0;
  std::atomic<bool> connected_ = false;
  // The handles are replaced as one value; a dropped handle closes when its
  // last user lets go of it.
  mutable std::mutex handlesMutex_;
  std::shared_ptr<HidHandle> readHandle_;
  std::shared_ptr<HidHandle> writeHandle_;
  std::uint64_t openings_ = 0;
  ReadEvent readEvent_;
};

}  // namespace rotalux
