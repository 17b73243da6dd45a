/*
 * Refuses anything but a full-length report with id 0, and stores the payload before replying, so
 * the count passed to ReplyTo includes it.
 */
#include "fake_fans/virtual_fan.h"

#include <algorithm>

namespace rotalux {

std::optional<FanReply> VirtualFan::Receive(std::span<const std::uint8_t> report) {
  if (report.size() != kReportLength || report[0] != 0x00) return std::nullopt;
  Report taken{};
  std::copy(report.begin(), report.end(), taken.begin());
  received_.insert(received_.end(), taken.begin() + 1, taken.end());
  return ReplyTo(taken, ReportCount(), behaviour_.faults);
}

}  // namespace rotalux
