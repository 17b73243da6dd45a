#include "fan_list_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "commands.h"
#include "files/shown_path.h"
#include "files/utf8.h"
#include "transfer/fans/fan_access_text.h"

namespace rotalux::cli {

namespace {

// A JSON string of the bytes; one that is not part of valid UTF-8 (a device
// may report any bytes as its serial) becomes U+FFFD.
std::string JsonString(std::string_view text) {
  std::string json = "\"";
  while (!text.empty()) {
    char32_t codePoint = 0;
    const std::size_t length = DecodeUtf8(text, codePoint);
    if (length == 0) {
      json += "\uFFFD";
      text.remove_prefix(1);
      continue;
    }
    if (codePoint == '"' || codePoint == '\\') {
      json += '\\';
      json += static_cast<char>(codePoint);
    } else if (codePoint < 0x20) {
      char escape[sizeof "\\u0000"];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(codePoint));
      json += escape;
    } else {
      json.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return json + "\"";
}

std::string JsonStringOrNull(const std::string& text) {
  return text.empty() ? "null" : JsonString(text);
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
    json += "\n  {\"node\": " + JsonString(fan.path) + ", \"port\": " + JsonStringOrNull(fan.port) +
            ", \"serial\": " + JsonStringOrNull(fan.serial) +
            ", \"ready\": " + (fan.Ready() ? "true" : "false");
    if (!fan.Ready()) {
      json += ", \"reason\": " + JsonString(std::strerror(fan.openError)) +
              ", \"fix\": " + JsonString(FanFix(fan.openError));
    }
    json += "}";
  }
  return json + (fans.empty() ? "]" : "\n]");
}

int FanListStatus(const std::vector<FanEntry>& fans) {
  const bool someReady =
      std::any_of(fans.begin(), fans.end(), [](const FanEntry& fan) { return fan.Ready(); });
  return fans.empty() || someReady ? kExitOk : kExitFailure;
}

}  // namespace rotalux::cli
