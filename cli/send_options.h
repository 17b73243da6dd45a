#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "fake_fans/simulated_hid.h"
#include "transfer/session/report_transfer.h"

namespace rotalux::cli {

// What `send` is asked to do.
struct SendOptions {
  std::string file;
  double timeoutSeconds = std::chrono::duration<double>(kAnswerLimit).count();
  // The fan named by --fan, a node or a port path.
  std::optional<std::string> fan;
  bool allFans = false;
  // One entry for each --simulated-fan, with the faults given after it.
  std::vector<FanBehaviour> simulatedFans;

  // How long a report may stay unanswered: the timeout in whole
  // milliseconds, rounded up.
  std::chrono::milliseconds AnswerLimit() const;
};

// The options of `send`; none when they cannot be kept, the usage error
// printed and `status` its exit status.
std::optional<SendOptions> ParseSendOptions(const Arguments& args, int& status);

}  // namespace rotalux::cli
