/*
 * Keeps a total and a tally by address that decide whether one more connection may be served.
 * Admits only asks; the caller must Add, and Remove once for each Add, since the unsigned total
 * would wrap below zero.
 */
#include "http_server/connection_count.h"

#include <algorithm>

namespace rotalux {

bool ConnectionCount::IsExempt(const boost::asio::ip::address& peer) const {
  return std::ranges::find(settings_.exempt_from_per_address_limit, peer) !=
         settings_.exempt_from_per_address_limit.end();
}

bool ConnectionCount::Admits(const boost::asio::ip::address& peer) const {
  if (total_ >= settings_.max_connections) return false;
  if (IsExempt(peer)) return true;
  const auto found = by_address_.find(peer);
  // With a limit of 64, a peer holding 63 is admitted and one holding 64 is not.
  return found == by_address_.end() || found->second < settings_.max_connections_per_address;
}

void ConnectionCount::Add(const boost::asio::ip::address& peer) {
  ++total_;
  ++by_address_[peer];
}

void ConnectionCount::Remove(const boost::asio::ip::address& peer) {
  --total_;
  const auto found = by_address_.find(peer);
  if (found != by_address_.end() && --found->second == 0) by_address_.erase(found);
}

}  // namespace rotalux
