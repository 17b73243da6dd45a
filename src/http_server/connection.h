#pragma once

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/stream_traits.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/serializer.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "http/http_message.h"
#include "http_server/server_core.h"
#include "http_server/server_problems.h"

namespace rotalux {

using PlainStream = boost::asio::ip::tcp::socket;
using TlsStream = boost::beast::ssl_stream<boost::asio::ip::tcp::socket>;

// One client's connection, over a plain or a TLS stream: it reads a request,
// hands it to the handler, writes its answer, and only then reads the next, so
// pipelined requests are answered in order. A streamed answer keeps the
// connection until either side ends it. A TLS connection shakes hands first,
// within the header timeout.
template <class Stream>
class Connection : public LiveConnection, public std::enable_shared_from_this<Connection<Stream>> {
 public:
  Connection(std::shared_ptr<ServerCore> core, Stream transport);
  ~Connection() override;

  // The address it comes from, by which the limits count it.
  const boost::asio::ip::address& PeerAddress() const { return peer_address_; }
  // Reads requests, counted against the server's limits.
  void Start();
  // Answers 503 and closes, reading nothing.
  void Refuse();
  void CloseNow() override;

 private:
  static constexpr bool kIsTls = std::is_same_v<Stream, TlsStream>;

  boost::asio::ip::tcp::socket& Socket() { return boost::beast::get_lowest_layer(transport_); }

  using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;
  using Response = boost::beast::http::response<boost::beast::http::string_body>;
  using StreamHead = boost::beast::http::response<boost::beast::http::empty_body>;
  using StreamHeadWriter = boost::beast::http::response_serializer<boost::beast::http::empty_body>;

  // Calls `next` once a TLS connection has shaken hands, at once on a plain one.
  void Handshake(void (Connection::*next)());
  void AnswerTooManyClients();
  void AwaitRequest();
  void ReadHeader();
  void OnHeader(boost::system::error_code error);
  void ReadBody();
  void OnBody(boost::system::error_code error);
  void Dispatch();
  void Answer(HttpResponse response);
  void WriteResponse(HttpResponse response);
  void AnswerProblem(ServerProblem problem);
  void StartStream(HttpResponse response);
  void WatchClient();
  void WritePiece(std::string piece);
  void WriteNextPiece();
  void CloseGracefully();
  void Drain();
  // After `limit`, the connection is closed; a later Arm or Disarm cancels it.
  void Arm(std::chrono::milliseconds limit);
  void Disarm();
  // A read that failed: a problem answered where the client sent bad HTTP.
  void ReadFailed(boost::system::error_code error);

  std::shared_ptr<ServerCore> core_;
  Stream transport_;
  boost::asio::steady_timer timer_;
  std::uint64_t timer_generation_ = 0;
  boost::beast::flat_buffer buffer_;
  std::optional<Parser> parser_;
  boost::asio::ip::address peer_address_;
  std::string peer_;
  bool counted_ = false;
  bool closed_ = false;

  // The request being answered.
  unsigned version_ = 11;
  bool keep_alive_ = false;
  bool head_ = false;
  bool awaiting_answer_ = false;
  std::optional<Response> response_;

  // A streamed answer: its head, then its pieces as chunks.
  std::optional<StreamHead> stream_head_;
  std::optional<StreamHeadWriter> stream_head_writer_;
  std::shared_ptr<ResponseStream> stream_;
  std::deque<std::string> pieces_;
  std::size_t queued_bytes_ = 0;
  bool writing_piece_ = false;
  char discard_[512];
};

extern template class Connection<PlainStream>;
extern template class Connection<TlsStream>;

}  // namespace rotalux
