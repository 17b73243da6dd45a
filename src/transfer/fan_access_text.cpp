#include "transfer/fan_access_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "fan/fan_protocol.h"

namespace rotalux {

namespace {

constexpr const char* kRuleFile = "/etc/udev/rules.d/70-rotalux-fan.rules";
// The rotalux(1) section on reaching the fan, for a user without a seat.
constexpr const char* kFanSection = R"("THE FAN" in rotalux(1))";

}  // namespace

std::string FanUnopenedText(const std::string& path, int error) {
  std::string text = "the fan at " + path + " cannot be opened: " + std::strerror(error);
  if (error != EACCES && error != EPERM) return text;
  text +=
      "\nOnly root may open it until the fan's udev rule lets the user at the seat do so."
      "\nInstall the rule and apply it:\n  echo '";
  text += kFanUdevRule;
  text += "' | sudo tee ";
  text += kRuleFile;
  text +=
      "\n  sudo udevadm control --reload"
      "\n  sudo udevadm trigger --subsystem-match=hidraw"
      "\nLogged in over ssh or without a seat, see ";
  text += kFanSection;
  text += ".";
  return text;
}

std::string NoFanText() {
  char ids[sizeof "0000:0000"];
  std::snprintf(ids, sizeof ids, "%04x:%04x", kFanVendorId, kFanProductId);
  return std::string("no fan connected (USB ") + ids +
         "): plug it in; when it is plugged in and still not found, see " + kFanSection + ".";
}

}  // namespace rotalux
