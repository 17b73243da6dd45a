#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "http/http_message.h"

namespace rotalux {

// What one subscriber may have waiting before its connection opens; one
// that has more does not keep up and is dropped.
inline constexpr std::size_t kEventBacklogLimit = 256 * 1024;

// How often a quiet stream gets a comment line.
inline constexpr auto kHeartbeatInterval = std::chrono::seconds(15);

// Server-sent events to every subscriber: each event "event: NAME", its
// data as one line of JSON, and a blank line. A subscriber is the stream of
// one GET of the events; it leaves once its connection closes.
class EventHub {
 public:
  EventHub();
  ~EventHub();
  EventHub(const EventHub&) = delete;
  EventHub& operator=(const EventHub&) = delete;

  // A new subscriber: the body of its response.
  std::shared_ptr<ResponseStream> Subscribe();

  void Publish(std::string_view name, const nlohmann::ordered_json& data);

  // A comment line, which keeps proxies from closing a quiet stream; the
  // program calls it every kHeartbeatInterval.
  void Heartbeat();

  std::size_t SubscriberCount() const;

 private:
  class Subscriber;

  void Send(const std::string& piece);

  std::vector<std::shared_ptr<Subscriber>> subscribers_;
};

}  // namespace rotalux
