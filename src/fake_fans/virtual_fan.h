#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

#include "fan/fan_answer.h"
#include "fan/payloads.h"

namespace rotalux {

// How a virtual fan behaves: its answers go wrong as `faults` say, and once
// unplugged by them, it is plugged in again after `replugAfter` if given.
struct VirtualFanBehaviour {
  FanFaults faults;
  std::optional<std::chrono::milliseconds> replugAfter;
};

// A fan in software: it answers every report as every fan does
// (fan/fan_answer.h), keeps the payload of every report it takes, and
// misbehaves as told.
class VirtualFan {
 public:
  explicit VirtualFan(VirtualFanBehaviour behaviour = {}) : behaviour_(behaviour) {}

  // Takes one output report as it is written: the report id 0 and 8 bytes of
  // payload. Anything else is not a report of the fan and is refused: none.
  std::optional<FanReply> Receive(std::span<const std::uint8_t> report);

  int ReportCount() const { return rotalux::ReportCount(received_); }
  // The payload of every report taken, in order.
  const DownloadImage& ReceivedBytes() const { return received_; }
  const VirtualFanBehaviour& Behaviour() const { return behaviour_; }

 private:
  VirtualFanBehaviour behaviour_;
  DownloadImage received_;
};

}  // namespace rotalux
