/*
 * Builds the advice for a fan that cannot be opened or found, as several lines or as one. The
 * errno value decides the remedy: missing rights lead to the udev rule commands, a vanished device
 * to plugging it in again, and the rest to the manual. The long and the short form share the same
 * command strings, so a change to one shows in both.
 */
#include "transfer/fans/fan_access_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "fan/fan_protocol.h"

namespace rotalux {

namespace {

// The number matters: udev reads rule files in name order, and the uaccess tag has to be set
// before systemd's 73-seat-late.rules acts on it.
constexpr const char* kRuleFile = "/etc/udev/rules.d/70-rotalux-fan.rules";
constexpr const char* kReloadRules = "sudo udevadm control --reload";
// Replays the events of hidraw devices already present, so a fan that is plugged in gets the new
// rule without a replug.
constexpr const char* kApplyRules = "sudo udevadm trigger --subsystem-match=hidraw";
// The rotalux(1) section on reaching the fan, for a user without a seat.
constexpr const char* kFanSection = R"("THE FAN" in rotalux(1))";

bool IsGone(int error) {
  return error == ENODEV || error == ENXIO || error == ENOENT;
}

std::string InstallRuleCommand() {
  // Single quotes keep the shell from touching the rule's double quotes and its asterisk, so the
  // rule itself must hold no single quote. The file is written by tee because a plain redirect
  // would run without sudo's rights.
  return std::string("echo '") + kFanUdevRule + "' | sudo tee " + kRuleFile;
}

}  // namespace

bool IsLackOfRights(int error) {
  return error == EACCES || error == EPERM;
}

std::array<std::string, 3> FanRuleCommands() {
  return {InstallRuleCommand(), kReloadRules, kApplyRules};
}

std::string FanUnopenedText(const std::string& path, int error) {
  std::string text = "the fan at " + path + " cannot be opened: " + std::strerror(error);
  if (!IsLackOfRights(error)) return text;
  text +=
      "\nOnly root may open it until the fan's udev rule lets the user at the seat do so."
      "\nInstall the rule and apply it:";
  for (const std::string& command : FanRuleCommands()) text += "\n  " + command;
  text += "\nLogged in over ssh or without a seat, see ";
  text += kFanSection;
  text += ".";
  return text;
}

std::string FanFix(int error) {
  if (IsLackOfRights(error)) {
    // Joined with && so that a failed step stops the ones after it.
    return "install the fan's udev rule and apply it: " + InstallRuleCommand() + " && " +
           kReloadRules + " && " + kApplyRules + " (without a seat, see " + kFanSection + ")";
  }
  if (IsGone(error)) return "it went away while it was opened: plug it in again";
  return std::string("see ") + kFanSection;
}

std::string FanUnopenedReason(int error) {
  return std::string("cannot be opened: ") + std::strerror(error) + " \u2014 " + FanFix(error);
}

std::string FanUnopenedLine(const std::string& path, int error) {
  return "the fan at " + path + " " + FanUnopenedReason(error);
}

std::string NoFanText() {
  char ids[sizeof "0000:0000"];
  std::snprintf(ids, sizeof ids, "%04x:%04x", kFanVendorId, kFanProductId);
  return std::string("no fan connected (USB ") + ids +
         "): plug it in; when it is plugged in and still not found, see " + kFanSection + ".";
}

}  // namespace rotalux
