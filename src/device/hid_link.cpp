#include "device/hid_link.h"

#include <utility>

namespace rotalux {

bool IsFan(const HidDeviceInfo& device) {
  return device.vendorId == kFanVendorId && device.productId == kFanProductId;
}

bool HidLink::FindDevice() {
  DropHandles();
  for (const HidDeviceInfo& device : backend_.Enumerate()) {
    if (!IsFan(device)) continue;
    devicePath_ = device.path;
    connected_.store(true);
    // A failed open leaves its handle empty while the link counts as
    // connected: writes are then skipped and reads retried.
    auto read = backend_.Open(device.path);
    auto write = backend_.Open(device.path);
    {
      std::lock_guard lock(handlesMutex_);
      readHandle_ = std::move(read);
      writeHandle_ = std::move(write);
      ++discoveries_;
    }
    readEvent_.Set();
    return true;
  }
  return false;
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

std::uint64_t HidLink::Discoveries() const {
  std::lock_guard lock(handlesMutex_);
  return discoveries_;
}

std::shared_ptr<HidHandle> HidLink::ReadHandleAfter(std::uint64_t discoveries) const {
  std::lock_guard lock(handlesMutex_);
  return discoveries_ > discoveries ? readHandle_ : nullptr;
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
