#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/serializer.hpp>
#include <boost/beast/http/string_body.hpp>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "http/http_message.h"
#include "http_server/server_core.h"
#include "http_server/server_problems.h"

namespace rotalux {

// One client's connection: it reads a request, hands it to the handler, writes
// its answer, and only then reads the next, so pipelined requests are answered
// in order. A streamed answer keeps the connection until either side ends it.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(std::shared_ptr<ServerCore> core, boost::asio::ip::tcp::socket socket);
  ~Connection();

  // Reads requests, counted against the server's limit of connections.
  void Start();
  // Answers 503 and closes, reading nothing.
  void Refuse();
  // Ends the connection at once; an open stream is closed.
  void CloseNow();

 private:
  using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;
  using Response = boost::beast::http::response<boost::beast::http::string_body>;
  using StreamHead = boost::beast::http::response<boost::beast::http::empty_body>;
  using StreamHeadWriter = boost::beast::http::response_serializer<boost::beast::http::empty_body>;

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
  boost::asio::ip::tcp::socket socket_;
  boost::asio::steady_timer timer_;
  std::uint64_t timer_generation_ = 0;
  boost::beast::flat_buffer buffer_;
  std::optional<Parser> parser_;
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

}  // namespace rotalux
