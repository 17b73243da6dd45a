#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>

namespace rotalux {

// The failed credentials of each client address: after kMostFailures in
// kWindow, the address is limited until the oldest of them is kWindow old.
// At most `mostAddresses` are tracked; a new one beyond drops those with no
// failure in the window, else the one whose last failure is oldest.
class FailureLimit {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kMostFailures = 10;
  static constexpr std::chrono::seconds kWindow{60};
  static constexpr std::size_t kMostAddresses = 4096;

  explicit FailureLimit(std::size_t mostAddresses = kMostAddresses);

  void Fail(const std::string& address, Clock::time_point now);
  // How long the address is still limited, in whole seconds rounded up;
  // none when it is not.
  std::optional<std::chrono::seconds> Wait(const std::string& address, Clock::time_point now) const;
  std::size_t Tracked() const;

 private:
  // The last kMostFailures failures, a ring: `next` is the oldest once full.
  struct Failures {
    std::array<Clock::time_point, kMostFailures> times{};
    std::size_t count = 0;
    std::size_t next = 0;

    Clock::time_point Newest() const;
  };

  void MakeRoom(Clock::time_point now);

  std::size_t mostAddresses_;
  std::unordered_map<std::string, Failures> addresses_;
};

}  // namespace rotalux
