#include "service/events/event_hub.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace rotalux {

// One GET of the events. What is published before the connection opens
// waits, up to kEventBacklogLimit; after that each piece goes at once.
class EventHub::Subscriber : public ResponseStream {
 public:
  void Open(std::function<void(std::string piece)> write) override {
    if (closed_) return;
    write_ = std::move(write);
    std::string waiting = std::exchange(backlog_, {});
    if (!waiting.empty()) write_(std::move(waiting));
  }

  void Close() override {
    closed_ = true;
    write_ = nullptr;
    backlog_.clear();
  }

  void Send(const std::string& piece) {
    if (closed_) return;
    if (write_) {
      write_(piece);
    } else if (backlog_.size() + piece.size() > kEventBacklogLimit) {
      Close();
    } else {
      backlog_ += piece;
    }
  }

  bool Closed() const { return closed_; }

 private:
  std::function<void(std::string)> write_;
  std::string backlog_;
  bool closed_ = false;
};

EventHub::EventHub() = default;

EventHub::~EventHub() {
  for (const auto& subscriber : subscribers_) subscriber->Close();
}

std::shared_ptr<ResponseStream> EventHub::Subscribe() {
  return subscribers_.emplace_back(std::make_shared<Subscriber>());
}

void EventHub::Publish(std::string_view name, const nlohmann::ordered_json& data) {
  // dump() without an indent writes no line break: a newline inside a string
  // is escaped.
  Send("event: " + std::string(name) + "\ndata: " +
       data.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n\n");
}

void EventHub::Heartbeat() {
  Send(": keep-alive\n\n");
}

std::size_t EventHub::SubscriberCount() const {
  return std::count_if(subscribers_.begin(), subscribers_.end(),
                       [](const auto& subscriber) { return !subscriber->Closed(); });
}

void EventHub::Send(const std::string& piece) {
  std::erase_if(subscribers_, [](const auto& subscriber) { return subscriber->Closed(); });
  // A subscriber's write may close another's: each is sent to as it stands.
  const auto subscribers = subscribers_;
  for (const auto& subscriber : subscribers) subscriber->Send(piece);
}

}  // namespace rotalux
