/*
 * Turns a RequestRecord into one log line with its fields parted by spaces, and cuts the query and
 * fragment off a request target.
 */
#include "service/gate/request_log.h"

namespace rotalux {

namespace {

std::string OneLine(std::string text) {
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // A space is replaced too, since it parts the fields: a token named "my phone" is logged as
    // my?phone. Bytes from 0x80 up stay.
    if (byte < 0x20 || byte == 0x7f || c == ' ') c = '?';
  }
  return text;
}

}  // namespace

std::string RequestLogLine(const RequestRecord& record) {
  return OneLine(record.method) + " " + OneLine(record.path) + " " + std::to_string(record.status) +
         " " + std::to_string(record.took.count()) +
         " ms token=" + (record.caller.empty() ? std::string("-") : OneLine(record.caller)) +
         " client=" + OneLine(record.client);
}

std::string PathOfTarget(const std::string& target) {
  return target.substr(0, target.find_first_of("?#"));
}

}  // namespace rotalux
