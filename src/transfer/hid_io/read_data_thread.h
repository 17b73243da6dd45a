#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "transfer/hid_io/report_reader.h"

namespace rotalux {

// The report reader of a download on a thread of its own: reads the fan's
// input reports without pause and leaves the latest one in the shared
// InputReport, from its construction until Stop or its destruction.
class CReadDataThread : public ReadThread {
 public:
  CReadDataThread(HidLink& link, InputReport& input);
  ~CReadDataThread() override;
  CReadDataThread(const CReadDataThread&) = delete;
  CReadDataThread& operator=(const CReadDataThread&) = delete;

  void Stop() override;

  // The starter the program uses.
  static std::unique_ptr<ReadThread> Start(HidLink& link, InputReport& input);

 private:
  void Execute();
  void WakeUp();

  ReportReader reader_;
  std::atomic<bool> terminated_ = false;
  std::thread thread_;
};

}  // namespace rotalux
