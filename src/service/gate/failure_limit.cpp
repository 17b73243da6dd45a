/*
 * Keeps the failures of each client address in a map of ten-slot rings and tells how long an
 * address must wait. Fail writes to the slot at `next`, calling MakeRoom first when a new address
 * would exceed the cap; Wait reads that same slot, which in a full ring holds the oldest failure.
 * The caller supplies the time.
 */
#include "service/gate/failure_limit.h"

namespace rotalux {

FailureLimit::FailureLimit(std::size_t mostAddresses) : mostAddresses_(mostAddresses) {}

FailureLimit::Clock::time_point FailureLimit::Failures::Newest() const {
  // Adding kMostFailures before subtracting keeps the unsigned index from wrapping: next 0 gives
  // slot 9, next 3 gives slot 2.
  return times[(next + kMostFailures - 1) % kMostFailures];
}

void FailureLimit::Fail(const std::string& address, Clock::time_point now) {
  if (!addresses_.contains(address) && addresses_.size() >= mostAddresses_) MakeRoom(now);
  Failures& failures = addresses_[address];
  failures.times[failures.next] = now;
  failures.next = (failures.next + 1) % kMostFailures;
  if (failures.count < kMostFailures) ++failures.count;
}

std::optional<std::chrono::seconds> FailureLimit::Wait(const std::string& address,
                                                       Clock::time_point now) const {
  const auto found = addresses_.find(address);
  if (found == addresses_.end() || found->second.count < kMostFailures) return std::nullopt;
  const Clock::time_point free = found->second.times[found->second.next] + kWindow;
  if (now >= free) return std::nullopt;
  // Rounded up, so 200 ms still to go is told as 1 s and not as 0.
  return std::chrono::ceil<std::chrono::seconds>(free - now);
}

std::size_t FailureLimit::Tracked() const {
  return addresses_.size();
}

void FailureLimit::MakeRoom(Clock::time_point now) {
  auto oldest = addresses_.end();
  for (auto it = addresses_.begin(); it != addresses_.end();) {
    if (it->second.Newest() + kWindow <= now) {
      // Erasing from an unordered_map invalidates iterators to the erased entry alone, so `oldest`
      // stays usable through the sweep.
      it = addresses_.erase(it);
      continue;
    }
    if (oldest == addresses_.end() || it->second.Newest() < oldest->second.Newest()) oldest = it;
    ++it;
  }
  if (addresses_.size() >= mostAddresses_ && oldest != addresses_.end()) addresses_.erase(oldest);
}

}  // namespace rotalux
