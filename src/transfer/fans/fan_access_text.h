#pragma once

#include <array>
#include <string>

namespace rotalux {

// The fan's udev rule, as packaging/70-rotalux-fan.rules holds it: the user
// logged in at the seat may open the fan's hidraw node.
inline constexpr const char* kFanUdevRule =
    R"(SUBSYSTEM=="hidraw", KERNELS=="*:0C45:7701.*", TAG+="uaccess")";

// Whether `error` (an errno value) says that this user may not open the fan.
bool IsLackOfRights(int error);

// The shell commands that install the fan's udev rule and apply it, in order.
std::array<std::string, 3> FanRuleCommands();

// What to tell a user whose fan was found at `path` but could not be opened,
// `error` (an errno value) saying why: one line with the cause, and where
// the cause is a lack of rights, the lines of the fix.
std::string FanUnopenedText(const std::string& path, int error);

// The one-line remedy for a fan that cannot be opened for `error`.
std::string FanFix(int error);

// The same for a terminal line: "cannot be opened: REASON — FIX", FIX being
// the one-line remedy for that reason.
std::string FanUnopenedReason(int error);
// "the fan at PATH " and the reason's line.
std::string FanUnopenedLine(const std::string& path, int error);

// What to tell a user when no fan is found.
std::string NoFanText();

}  // namespace rotalux
