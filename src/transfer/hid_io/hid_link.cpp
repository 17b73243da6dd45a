#include "transfer/hid_io/hid_link.h"

#include <cerrno>
#include <utility>

#include "transfer/hid_io/fan_match.h"

namespace rotalux {

bool HidLink::FindDevice() {
  const std::vector<HidDeviceInfo> devices = backend_.Enumerate();
  const HidDeviceInfo* first = nullptr;
  for (const HidDeviceInfo& device : devices) {
    if (!IsFan(device) || !IsSelected(selector_, device.path, device.port)) continue;
    // The fan held comes before one listed ahead of it: a fan plugged in
    // during a download does not take it over.
    if (HoldsLiveHandlesOf(device.path)) {
      connected_.store(true);
      return true;
    }
    if (!first) first = &device;
  }
  DropHandles();
  openError_ = 0;
  if (!first) return false;
  connected_.store(true);
  devicePath_ = first->path;
  // A failed open leaves its handle empty while the link counts as
  // connected: writes are then skipped and reads retried.
  auto read = Open(first->path);
  auto write = Open(first->path);
  {
    std::lock_guard lock(handlesMutex_);
    readHandle_ = std::move(read);
    writeHandle_ = std::move(write);
    ++openings_;
  }
  readEvent_.Set();
  return true;
}

bool HidLink::OpenDevice() {
  if (!FindDevice()) return false;
  InputReportLength = kReportLength;
  OutputReportLength = kReportLength;
  return true;
}

std::shared_ptr<HidHandle> HidLink::ReadHandle() const {
  std::lock_guard lock(handlesMutex_);
  return readHandle_;
}

std::shared_ptr<HidHandle> HidLink::WriteHandle() const {
  std::lock_guard lock(handlesMutex_);
  return writeHandle_;
}

std::uint64_t HidLink::Openings() const {
  std::lock_guard lock(handlesMutex_);
  return openings_;
}

std::shared_ptr<HidHandle> HidLink::ReadHandleOpenedAfter(std::uint64_t openings) const {
  std::lock_guard lock(handlesMutex_);
  return openings_ > openings ? readHandle_ : nullptr;
}

bool HidLink::HoldsLiveHandlesOf(const std::string& path) const {
  std::lock_guard lock(handlesMutex_);
  return path == devicePath_ && readHandle_ && writeHandle_ && !readHandle_->Gone() &&
         !writeHandle_->Gone();
}

std::shared_ptr<HidHandle> HidLink::Open(const std::string& path) {
  errno = 0;
  auto handle = backend_.Open(path);
  if (!handle) openError_ = errno != 0 ? errno : EIO;
  return handle;
}

void HidLink::DropHandles() {
  std::shared_ptr<HidHandle> oldRead;
  {
    std::lock_guard lock(handlesMutex_);
    oldRead = std::exchange(readHandle_, nullptr);
    writeHandle_ = nullptr;
  }
  // A read still pending on the dropped handle ends now, so that the reader
  // moves on to the new one.
  if (oldRead) oldRead->Cancel();
}

}  // namespace rotalux
