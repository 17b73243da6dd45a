#pragma once

#include <boost/asio/ip/address.hpp>
#include <cstddef>
#include <map>

#include "http_server/http_server_settings.h"

namespace rotalux {

// The connections being served, in all and by peer address, against the
// settings' limits.
class ConnectionCount {
 public:
  explicit ConnectionCount(const HttpServerSettings& settings) : settings_(settings) {}

  // Whether one more from `peer` stays within both limits.
  bool Admits(const boost::asio::ip::address& peer) const;
  void Add(const boost::asio::ip::address& peer);
  void Remove(const boost::asio::ip::address& peer);

 private:
  bool IsExempt(const boost::asio::ip::address& peer) const;

  const HttpServerSettings& settings_;
  std::size_t total_ = 0;
  // Only addresses with a connection: the map stays as small as the clients.
  std::map<boost::asio::ip::address, std::size_t> by_address_;
};

}  // namespace rotalux
