#include "command_line/fan_fault_options.h"

#include <optional>

#include "command_line/numbers.h"

namespace rotalux {

namespace {
constexpr int kMostReports = 1 << 30;
}  // namespace

FaultOption TakeFanFaultOption(const Arguments& args, std::size_t& i, FanFaults& faults,
                               std::string& error) {
  const std::string& option = args[i];
  if (option != "--silent-after" && option != "--wrong-echo-at" && option != "--unplug-at") {
    return FaultOption::NotOne;
  }
  const std::optional<int> report = NumberOption(args, i, 1, kMostReports);
  if (!report) {
    error = option + " needs a report number, 1 or more";
    return FaultOption::Bad;
  }
  if (option == "--silent-after") {
    faults.silentAfter = report;
  } else if (option == "--wrong-echo-at") {
    faults.wrongAnswer = WrongAnswer{*report, std::nullopt};
  } else {
    faults.unplugAt = report;
  }
  return FaultOption::Taken;
}

}  // namespace rotalux
