#pragma once

#include <boost/asio/ssl/context.hpp>
#include <memory>
#include <string>
#include <variant>

#include "tls_files/certificate_files.h"

namespace rotalux {

// A server's TLS, for HttpServer::Listen, and the fingerprint of the
// certificate it shows, which clients are told to check.
struct ServerTls {
  std::shared_ptr<boost::asio::ssl::context> context;
  std::string fingerprint;
};

// TLS 1.2 or later with OpenSSL's default ciphers, no renegotiation and no
// compression, showing the certificate (its chain may follow it) with its key.
std::variant<ServerTls, CertificateFault> ServerTlsContext(const std::string& certificate_path,
                                                           const std::string& key_path);

}  // namespace rotalux
