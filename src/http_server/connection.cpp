#include "http_server/connection.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/ssl/stream_base.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/chunk_encode.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <utility>

namespace rotalux {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using boost::system::error_code;

namespace {

// A closing connection reads what the client still sends, so that the kernel
// does not reset the connection before the client has read the answer; this
// long at most.
constexpr auto kDrainTime = std::chrono::seconds(2);
// A client that reads a stream slower than it is written is dropped once this
// much waits for it.
constexpr std::size_t kMaxQueuedStreamBytes = 1024 * 1024;
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
// What a kept-alive connection reads at once of the next request while it waits for it.
constexpr std::size_t kAwaitBytes = 512;

bool IsHttpError(const error_code& error) {
  return error.category() == make_error_code(http::error::bad_method).category();
}

// The client went before a request was whole: nothing to answer.
bool IsClientGone(const error_code& error) {
  return !IsHttpError(error) || error == http::error::end_of_stream ||
         error == http::error::partial_message;
}

// The request as routes see it, its body not yet there.
template <class Message>
HttpRequest HeadOf(const Message& message, const std::string& peer, bool tls) {
  HttpRequest head;
  head.method = std::string(message.method_string());
  head.target = std::string(message.target());
  for (const auto& field : message) {
    head.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
  }
  head.peer = peer;
  head.scheme = tls ? "https" : "http";
  return head;
}

template <class Head>
void FillHead(Head& head, const HttpResponse& from, unsigned version, bool keep_alive) {
  head.version(version);
  head.result(static_cast<unsigned>(from.status));
  for (const auto& [name, value] : from.headers) head.insert(name, value);
  head.keep_alive(keep_alive);
}

}  // namespace

template <class Stream>
Connection<Stream>::Connection(std::shared_ptr<ServerCore> core, Stream transport)
    : core_(std::move(core)), transport_(std::move(transport)), timer_(core_->io) {
  error_code error;
  const auto remote = Socket().remote_endpoint(error);
  if (!error) {
    peer_address_ = remote.address();
    peer_ = peer_address_.to_string();
  }
  core_->connections.insert(this);
}

template <class Stream>
Connection<Stream>::~Connection() {
  core_->connections.erase(this);
  if (counted_) core_->serving.Remove(peer_address_);
}

template <class Stream>
void Connection<Stream>::Start() {
  counted_ = true;
  core_->serving.Add(peer_address_);
  Arm(core_->settings.header_timeout);
  Handshake(&Connection::ReadHeader);
}

template <class Stream>
void Connection<Stream>::Refuse() {
  // A TLS client can read the answer only once hands are shaken.
  Arm(core_->settings.header_timeout);
  Handshake(&Connection::AnswerTooManyClients);
}

template <class Stream>
void Connection<Stream>::AnswerTooManyClients() {
  AnswerProblem(ServerProblem::TooManyClients);
}

template <class Stream>
void Connection<Stream>::Handshake(void (Connection::*next)()) {
  if constexpr (kIsTls) {
    transport_.async_handshake(asio::ssl::stream_base::server,
                               [self = this->shared_from_this(), next](error_code error) {
                                 if (self->closed_) return;
                                 // Not TLS (plain HTTP, say), or no certificate it takes.
                                 if (error) return self->CloseNow();
                                 (self.get()->*next)();
                               });
  } else {
    (this->*next)();
  }
}

template <class Stream>
void Connection<Stream>::AwaitRequest() {
  parser_.reset();
  response_.reset();
  if (buffer_.size() > 0) {
    Arm(core_->settings.header_timeout);
    ReadHeader();
    return;
  }
  Arm(core_->settings.idle_timeout);
  // A read, not a wait for the socket to be readable: a TLS stream may hold
  // the next request already, read from the socket with the last.
  transport_.async_read_some(buffer_.prepare(kAwaitBytes),
                             [self = this->shared_from_this()](error_code error, std::size_t size) {
                               if (self->closed_) return;
                               if (error) return self->CloseNow();
                               self->buffer_.commit(size);
                               self->Arm(self->core_->settings.header_timeout);
                               self->ReadHeader();
                             });
}

template <class Stream>
void Connection<Stream>::ReadHeader() {
  parser_.emplace();
  parser_->header_limit(static_cast<std::uint32_t>(core_->settings.max_header_bytes));
  // The body's limit depends on the head; it is set once the head is read.
  parser_->body_limit(boost::none);
  http::async_read_header(
      transport_, buffer_, *parser_,
      [self = this->shared_from_this()](error_code error, std::size_t) { self->OnHeader(error); });
}

template <class Stream>
void Connection<Stream>::OnHeader(error_code error) {
  if (closed_) return;
  if (error) return ReadFailed(error);
  Disarm();
  const auto& message = parser_->get();
  version_ = message.version();
  keep_alive_ = version_ == 11 && message.keep_alive();
  head_ = message.method() == http::verb::head;

  std::size_t limit = core_->settings.max_body_bytes;
  if (core_->settings.body_limit) {
    limit = core_->settings.body_limit(HeadOf(message, peer_, kIsTls)).value_or(limit);
  }
  const auto length = parser_->content_length();
  if (length && *length > limit) return AnswerProblem(ServerProblem::BodyTooLarge);
  parser_->body_limit(limit);
  if (parser_->is_done()) return Dispatch();

  const bool expects_continue =
      version_ == 11 && boost::beast::iequals(message[http::field::expect], "100-continue");
  if (!expects_continue) return ReadBody();
  asio::async_write(transport_, asio::buffer(kContinue),
                    [self = this->shared_from_this()](error_code error, std::size_t) {
                      if (self->closed_) return;
                      if (error) return self->CloseNow();
                      self->ReadBody();
                    });
}

template <class Stream>
void Connection<Stream>::ReadBody() {
  Arm(core_->settings.idle_timeout);
  http::async_read(
      transport_, buffer_, *parser_,
      [self = this->shared_from_this()](error_code error, std::size_t) { self->OnBody(error); });
}

template <class Stream>
void Connection<Stream>::OnBody(error_code error) {
  if (closed_) return;
  if (error) return ReadFailed(error);
  Disarm();
  Dispatch();
}

template <class Stream>
void Connection<Stream>::ReadFailed(error_code error) {
  if (error == http::error::header_limit) return AnswerProblem(ServerProblem::HeaderTooLarge);
  if (error == http::error::body_limit) return AnswerProblem(ServerProblem::BodyTooLarge);
  if (IsClientGone(error)) return CloseNow();
  AnswerProblem(ServerProblem::Unreadable);
}

template <class Stream>
void Connection<Stream>::Dispatch() {
  auto message = parser_->release();
  parser_.reset();
  HttpRequest request = HeadOf(message, peer_, kIsTls);
  request.body = std::move(message.body());
  awaiting_answer_ = true;
  // The responder keeps the connection until it is called, or dropped.
  core_->handler(std::move(request), [self = this->shared_from_this()](HttpResponse response) {
    self->Answer(std::move(response));
  });
}

template <class Stream>
void Connection<Stream>::Answer(HttpResponse response) {
  if (closed_ || !awaiting_answer_) return;
  awaiting_answer_ = false;
  if (response.stream) return StartStream(std::move(response));
  WriteResponse(std::move(response));
}

template <class Stream>
void Connection<Stream>::WriteResponse(HttpResponse from) {
  response_.emplace();
  FillHead(*response_, from, version_, keep_alive_);
  response_->body() = std::move(from.body);
  response_->prepare_payload();
  // HEAD is answered with the length the body would have, and no body.
  if (head_) response_->body().clear();
  http::async_write(transport_, *response_,
                    [self = this->shared_from_this()](error_code error, std::size_t) {
                      if (self->closed_) return;
                      if (error) return self->CloseNow();
                      if (self->keep_alive_) return self->AwaitRequest();
                      self->CloseGracefully();
                    });
}

template <class Stream>
void Connection<Stream>::AnswerProblem(ServerProblem problem) {
  keep_alive_ = false;
  head_ = false;
  HttpResponse response;
  response.status = ServerProblemStatus(problem);
  response.headers.emplace_back("Content-Type", kProblemContentType);
  response.body = std::string(ServerProblemBody(problem));
  if (core_->settings.on_refused) core_->settings.on_refused(peer_, response.status);
  WriteResponse(std::move(response));
}

template <class Stream>
void Connection<Stream>::StartStream(HttpResponse from) {
  // The stream ends with the connection; a HEAD request gets the head alone.
  stream_ = std::move(from.stream);
  keep_alive_ = keep_alive_ && head_;
  stream_head_.emplace();
  FillHead(*stream_head_, from, version_, keep_alive_);
  stream_head_->chunked(true);
  stream_head_writer_.emplace(*stream_head_);
  http::async_write_header(transport_, *stream_head_writer_,
                           [self = this->shared_from_this()](error_code error, std::size_t) {
                             if (self->closed_) return;
                             if (error) return self->CloseNow();
                             if (self->head_) {
                               std::exchange(self->stream_, nullptr)->Close();
                               return self->AwaitRequest();
                             }
                             self->WatchClient();
                             self->stream_->Open([weak = std::weak_ptr(self)](std::string piece) {
                               if (auto connection = weak.lock())
                                 connection->WritePiece(std::move(piece));
                             });
                           });
}

template <class Stream>
void Connection<Stream>::WatchClient() {
  // What a streaming client sends is not read as requests; its end ends the stream.
  transport_.async_read_some(asio::buffer(discard_),
                             [self = this->shared_from_this()](error_code error, std::size_t) {
                               if (self->closed_) return;
                               if (error) return self->CloseNow();
                               self->WatchClient();
                             });
}

template <class Stream>
void Connection<Stream>::WritePiece(std::string piece) {
  // An empty chunk would end the body.
  if (closed_ || !stream_ || piece.empty()) return;
  queued_bytes_ += piece.size();
  if (queued_bytes_ > kMaxQueuedStreamBytes) return CloseNow();
  pieces_.push_back(std::move(piece));
  if (!writing_piece_) WriteNextPiece();
}

template <class Stream>
void Connection<Stream>::WriteNextPiece() {
  writing_piece_ = true;
  asio::async_write(transport_, http::make_chunk(asio::buffer(pieces_.front())),
                    [self = this->shared_from_this()](error_code error, std::size_t) {
                      self->writing_piece_ = false;
                      if (self->closed_) return;
                      if (error) return self->CloseNow();
                      self->queued_bytes_ -= self->pieces_.front().size();
                      self->pieces_.pop_front();
                      if (!self->pieces_.empty()) self->WriteNextPiece();
                    });
}

template <class Stream>
void Connection<Stream>::CloseGracefully() {
  Arm(kDrainTime);
  if constexpr (kIsTls) {
    // TLS's close_notify, and the client's answer to it, read past whatever
    // the client still sends.
    transport_.async_shutdown([self = this->shared_from_this()](error_code) { self->CloseNow(); });
  } else {
    error_code ignored;
    Socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    Drain();
  }
}

template <class Stream>
void Connection<Stream>::Drain() {
  transport_.async_read_some(asio::buffer(discard_),
                             [self = this->shared_from_this()](error_code error, std::size_t) {
                               if (self->closed_) return;
                               if (error) return self->CloseNow();
                               self->Drain();
                             });
}

template <class Stream>
void Connection<Stream>::CloseNow() {
  if (closed_) return;
  closed_ = true;
  Disarm();
  // Uncounted before the close, so a client that sees the close finds its
  // place free for its next connection.
  core_->connections.erase(this);
  if (counted_) core_->serving.Remove(peer_address_);
  counted_ = false;
  error_code ignored;
  Socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  Socket().close(ignored);
  if (stream_) std::exchange(stream_, nullptr)->Close();
}

template <class Stream>
void Connection<Stream>::Arm(std::chrono::milliseconds limit) {
  const std::uint64_t generation = ++timer_generation_;
  timer_.expires_after(limit);
  timer_.async_wait([self = this->shared_from_this(), generation](error_code error) {
    if (!error && generation == self->timer_generation_) self->CloseNow();
  });
}

template <class Stream>
void Connection<Stream>::Disarm() {
  ++timer_generation_;
  timer_.cancel();
}

template class Connection<PlainStream>;
template class Connection<TlsStream>;

}  // namespace rotalux
