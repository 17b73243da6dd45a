#include "fan_list_text.h"

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>

#include "commands.h"
#include "files/shown_path.h"
#include "transfer/fans/fan_access_text.h"

namespace rotalux::cli {

namespace {

// Keys keep the order they are set in.
using Json = nlohmann::ordered_json;

// The JSON text of a value. Bytes that are not valid UTF-8 (a device may
// report any bytes as its serial) become U+FFFD, one for each ill-formed
// sequence, rather than failing the list.
std::string JsonText(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// An object on one line, "{"key": value, ...}": the list has always shown one
// fan a line, which nlohmann's own layouts, all on one line or every key on a
// line of its own, do not.
std::string ObjectLine(const Json& object) {
  std::string line = "{";
  for (const auto& [key, value] : object.items()) {
    if (line.size() > 1) line += ", ";
    line += JsonText(key) + ": " + JsonText(value);
  }
  return line + "}";
}

Json StringOrNull(const std::string& text) {
  return text.empty() ? Json(nullptr) : Json(text);
}

Json FanObject(const FanEntry& fan) {
  Json object;
  object["node"] = fan.path;
  object["port"] = StringOrNull(fan.port);
  object["serial"] = StringOrNull(fan.serial);
  object["ready"] = fan.Ready();
  if (!fan.Ready()) {
    object["reason"] = std::strerror(fan.openError);
    object["fix"] = FanFix(fan.openError);
  }
  return object;
}

}  // namespace

std::string FanListLine(const FanEntry& fan) {
  std::string line = ShownPath(fan.path);
  if (!fan.port.empty()) line += "  port " + ShownPath(fan.port);
  if (!fan.serial.empty()) line += "  serial " + ShownPath(fan.serial);
  return line + "  " + (fan.Ready() ? std::string("ready") : FanUnopenedReason(fan.openError));
}

std::string FanListJson(const std::vector<FanEntry>& fans) {
  std::string json = "[";
  for (const FanEntry& fan : fans) {
    if (json.size() > 1) json += ",";
    json += "\n  " + ObjectLine(FanObject(fan));
  }
  return json + (fans.empty() ? "]" : "\n]");
}

int FanListStatus(const std::vector<FanEntry>& fans) {
  const bool someReady =
      std::any_of(fans.begin(), fans.end(), [](const FanEntry& fan) { return fan.Ready(); });
  return fans.empty() || someReady ? kExitOk : kExitFailure;
}

}  // namespace rotalux::cli
