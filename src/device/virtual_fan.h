#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "device/device_constants.h"

namespace rotalux {

// How a virtual fan misbehaves. Reports are counted from 1 over the fan's
// life, across unplugging and plugging in again.
struct VirtualFanFaults {
  // Answers no report after this one.
  std::optional<int> silentAfter;
  // The answer to this report is wrong: byte 1 is not the ready mark and
  // bytes 2..8 differ from the report.
  std::optional<int> wrongEchoAt;
  // Takes this report without answering it and is unplugged.
  std::optional<int> unplugAt;
  // Plugged in again this long after being unplugged.
  std::optional<std::chrono::milliseconds> replugAfter;
};

// An input report as the fan sends it: 8 bytes, no report id.
using FanAnswer = std::array<std::uint8_t, kPayloadLength>;

// A fan in software: it answers every report as the fan does (byte 1 = 0xA1,
// bytes 2..8 a copy of the report's), keeps the payload of every report it
// takes, and misbehaves as told.
class VirtualFan {
 public:
  explicit VirtualFan(VirtualFanFaults faults = {}) : faults_(faults) {}

  struct Reply {
    // The input report to send back, without a report id; none when the fan
    // keeps silent.
    std::optional<FanAnswer> answer;
    // The fan is to be unplugged now.
    bool unplug = false;
  };

  // Takes one output report as it is written: the report id 0 and 8 bytes of
  // payload. Anything else is not a report of the fan and is refused: none.
  std::optional<Reply> Receive(std::span<const std::uint8_t> report);

  int ReportCount() const { return static_cast<int>(received_.size() / kPayloadLength); }
  // The payload of every report taken, in order.
  const std::vector<std::uint8_t>& ReceivedBytes() const { return received_; }
  const VirtualFanFaults& Faults() const { return faults_; }

 private:
  VirtualFanFaults faults_;
  std::vector<std::uint8_t> received_;
};

}  // namespace rotalux
