#include "send_options.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "command_line/fan_fault_options.h"
#include "command_line/numbers.h"
#include "fan/fan_protocol.h"

namespace rotalux::cli {

namespace {

// A report may take this long to be written before the write counts as
// failed, so a shorter limit would end downloads that are going well.
constexpr double kShortestTimeout = std::chrono::duration<double>(kWriteLimit).count();
// Longer limits than this (about 24 days) are as good as none.
constexpr double kLongestTimeoutMs = std::numeric_limits<std::int32_t>::max();
// The simulated fan given last is held by another program's download. The
// virtual fan has no such option: there another program holds it for real.
constexpr char kInUseOption[] = "--in-use";

}  // namespace

std::chrono::milliseconds SendOptions::AnswerLimit() const {
  return std::chrono::milliseconds(
      static_cast<std::int64_t>(std::ceil(std::min(timeoutSeconds * 1000, kLongestTimeoutMs))));
}

std::optional<SendOptions> ParseSendOptions(const Arguments& args, int& status) {
  SendOptions options;
  bool haveFile = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string error;
    FanFaults faults;
    const FaultOption fault = TakeFanFaultOption(
        args, i, options.simulatedFans.empty() ? faults : options.simulatedFans.back().faults,
        error);
    if (fault == FaultOption::Bad) {
      status = UsageError("send: " + error);
      return std::nullopt;
    }
    const bool inUse = fault == FaultOption::NotOne && args[i] == kInUseOption;
    if (fault == FaultOption::Taken || inUse) {
      if (options.simulatedFans.empty()) {
        status = UsageError("send: a fan fault option needs --simulated-fan before it");
        return std::nullopt;
      }
      if (inUse) options.simulatedFans.back().heldElsewhere = true;
    } else if (args[i] == "--simulated-fan") {
      options.simulatedFans.emplace_back();
    } else if (args[i] == "--all") {
      options.allFans = true;
    } else if (args[i] == "--fan") {
      if (i + 1 == args.size() || args[i + 1].empty()) {
        status = UsageError("send: --fan needs a node or a port path");
        return std::nullopt;
      }
      options.fan = args[++i];
    } else if (args[i] == "--timeout") {
      const std::optional<double> seconds =
          i + 1 < args.size() ? ParseDecimal(args[++i]) : std::nullopt;
      if (!seconds || !(*seconds >= kShortestTimeout)) {
        status = UsageError("send: --timeout needs a number of seconds, 0.1 or more");
        return std::nullopt;
      }
      options.timeoutSeconds = *seconds;
    } else if (!haveFile) {
      options.file = args[i];
      haveFile = true;
    } else {
      status = UnexpectedArgument("send", args[i]);
      return std::nullopt;
    }
  }
  if (!haveFile) {
    status = UsageError("send: FILE.led is missing");
    return std::nullopt;
  }
  if (options.fan && options.allFans) {
    status = UsageError("send: --fan and --all exclude each other");
    return std::nullopt;
  }
  return options;
}

}  // namespace rotalux::cli
