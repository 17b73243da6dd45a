#pragma once

#include <cstddef>
#include <string>

#include "command_line/argument_list.h"
#include "fan/fan_answer.h"

namespace rotalux {

// The options by which a fan made of software misbehaves, the same for
// `rotalux-virtual-fan` and `rotalux-cli send --simulated-fan`; reports are
// numbered from 1 as FanFaults numbers them.
inline constexpr const char* kFanFaultOptionsHelp =
    "  --silent-after K   answer no report after report K\n"
    "  --wrong-echo-at K  answer report K wrongly\n"
    "  --unplug-at K      take report K without answering it and unplug the fan\n";

enum class FaultOption {
  NotOne,  // args[i] is not one of these options
  Taken,   // it is, and its value is now in the faults
  Bad,     // it is, but its value is missing or not a report number
};

// Takes the option at args[i] and its value into `faults` when it is one of
// these; `i` moves onto the value. On Bad, `error` says why.
FaultOption TakeFanFaultOption(const Arguments& args, std::size_t& i, FanFaults& faults,
                               std::string& error);

}  // namespace rotalux
