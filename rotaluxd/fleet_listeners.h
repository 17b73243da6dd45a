#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fake_fans/download_record.h"
#include "service/fans/fleet_listener.h"

namespace rotalux::daemon {

// The fleet's news told to several listeners, in the order given, and then
// `after` called, where the program reads what the fleet has to tell it.
class FleetListeners : public FleetListener {
 public:
  FleetListeners(std::vector<FleetListener*> listeners, std::function<void()> after)
      : listeners_(std::move(listeners)), after_(std::move(after)) {}

  void FanAdded(const FanView& fan) override;
  void FanRemoved(const std::string& id) override;
  void Progress(const std::string& id, int reports, int of) override;
  void Ended(const std::string& id, const DownloadOutcome& outcome,
             const std::string& digest) override;
  void HoldingChanged(const std::string& id, const Holding& holding) override;

 private:
  void Tell(const std::function<void(FleetListener&)>& news);

  std::vector<FleetListener*> listeners_;
  std::function<void()> after_;
};

// Records what a simulated fan accepted once each download to it has ended;
// a record that cannot be written is told to `fault` as one line.
class RecordingListener : public FleetListener {
 public:
  RecordingListener(DownloadRecorder& recorder, std::function<void(const std::string&)> fault)
      : recorder_(recorder), fault_(std::move(fault)) {}

  void FanAdded(const FanView&) override {}
  void FanRemoved(const std::string&) override {}
  void Progress(const std::string&, int, int) override {}
  void Ended(const std::string& id, const DownloadOutcome& outcome,
             const std::string& digest) override;
  void HoldingChanged(const std::string&, const Holding&) override {}

 private:
  DownloadRecorder& recorder_;
  std::function<void(const std::string&)> fault_;
};

}  // namespace rotalux::daemon
