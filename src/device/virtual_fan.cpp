#include "device/virtual_fan.h"

#include <algorithm>

namespace rotalux {

std::optional<VirtualFan::Reply> VirtualFan::Receive(std::span<const std::uint8_t> report) {
  if (report.size() != kReportLength || report[0] != 0x00) return std::nullopt;
  const auto payload = report.subspan(1);
  received_.insert(received_.end(), payload.begin(), payload.end());
  const int number = ReportCount();

  if (number == faults_.unplugAt) return Reply{std::nullopt, true};
  if (faults_.silentAfter && number > *faults_.silentAfter) return Reply{};

  // The answer carries no report id, since the fan uses none: its byte 0 is
  // what the host reads as byte 1.
  FanAnswer answer{};
  answer[0] = kReadyAnswer;
  std::copy(payload.begin() + 1, payload.end(), answer.begin() + 1);
  if (number == faults_.wrongEchoAt) {
    answer[0] = static_cast<std::uint8_t>(~kReadyAnswer);
    std::transform(answer.begin() + 1, answer.end(), answer.begin() + 1,
                   [](std::uint8_t byte) { return static_cast<std::uint8_t>(~byte); });
  }
  return Reply{answer, false};
}

}  // namespace rotalux
