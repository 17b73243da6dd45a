#pragma once

#include "device/hid_device.h"

namespace rotalux {

// The system's HID interfaces through hidapi's hidraw backend.
class HidapiBackend : public HidBackend {
 public:
  HidapiBackend();
  ~HidapiBackend() override;
  HidapiBackend(const HidapiBackend&) = delete;
  HidapiBackend& operator=(const HidapiBackend&) = delete;

  std::vector<HidDeviceInfo> Enumerate() override;
  std::shared_ptr<HidHandle> Open(const std::string& path) override;
};

}  // namespace rotalux
