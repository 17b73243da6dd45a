#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "device/hid_link.h"
#include "device/input_report.h"

namespace rotalux {

// The report reader of a download: reads the fan's input reports without
// pause and leaves the latest one in the shared InputReport. It runs from
// its construction until Stop or its destruction, and reads only handles
// that a discovery after its construction opened: a handle from before the
// download may still hold answers of the one before.
class CReadDataThread {
 public:
  CReadDataThread(HidLink& link, InputReport& input);
  ~CReadDataThread();
  CReadDataThread(const CReadDataThread&) = delete;
  CReadDataThread& operator=(const CReadDataThread&) = delete;

  // Asks the loop to end and waits until it has.
  void Stop();

 private:
  void Execute();
  void WakeUp();

  HidLink& link_;
  InputReport& input_;
  const std::uint64_t discoveriesBefore_;
  std::atomic<bool> terminated_ = false;
  std::thread thread_;
};

}  // namespace rotalux
