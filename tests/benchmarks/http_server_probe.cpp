// Serves one file's bytes to every request on a free loopback port, through
// the service's socket layer, for bench.py to measure beside nginx serving the
// same file. Prints "port N" once listening; stops when its input closes.
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/read.hpp>
#include <fstream>
#include <iostream>
#include <sstream>

#include "http_server/http_server.h"

int main(int argc, char** argv) {
  namespace asio = boost::asio;
  if (argc != 2) {
    std::cerr << "usage: http_server_probe FILE\n";
    return 2;
  }
  std::ostringstream contents;
  contents << std::ifstream(argv[1], std::ios::binary).rdbuf();
  const std::string body = contents.str();

  asio::io_context io;
  rotalux::HttpServerSettings settings;
  // wrk's connections, and room for more.
  settings.max_connections = 256;
  rotalux::HttpServer server(
      io,
      [&body](rotalux::HttpRequest, rotalux::Responder respond) {
        respond({200, {{"Content-Type", "text/plain"}}, body, nullptr});
      },
      settings);
  if (const auto fault = server.Listen({{asio::ip::make_address("127.0.0.1"), 0}})) {
    std::cerr << "http_server_probe: " << fault->address << ": " << fault->reason << "\n";
    return 1;
  }
  std::cout << "port " << server.LocalEndpoints().at(0).port() << std::endl;

  asio::posix::stream_descriptor input(io, ::dup(STDIN_FILENO));
  char ignored[64];
  std::function<void(boost::system::error_code, std::size_t)> on_input =
      [&](boost::system::error_code error, std::size_t) {
        if (error) {
          server.Stop();
          input.close();
          return;
        }
        input.async_read_some(asio::buffer(ignored), on_input);
      };
  input.async_read_some(asio::buffer(ignored), on_input);
  io.run();
}
