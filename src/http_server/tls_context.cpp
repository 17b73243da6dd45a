/*
 * Builds the TLS context a server listens with from a certificate file and a key file. Both are
 * read before any OpenSSL object exists, then the context is restricted, given the chain and given
 * the key. The first step that fails ends the work with a fault naming the file concerned, so a
 * caller gets a context only with both loaded.
 */
#include "http_server/tls_context.h"

#include <openssl/ssl.h>

#include <boost/asio/buffer.hpp>

namespace rotalux {

namespace ssl = boost::asio::ssl;

std::variant<ServerTls, CertificateFault> ServerTlsContext(const std::string& certificate_path,
                                                           const std::string& key_path) {
  auto read = ReadCertificatePair(certificate_path, key_path);
  if (auto* fault = std::get_if<CertificateFault>(&read)) return *fault;
  const CertificatePair& pair = std::get<CertificatePair>(read);

  auto context = std::make_shared<ssl::context>(ssl::context::tls_server);
  SSL_CTX_set_min_proto_version(context->native_handle(), TLS1_2_VERSION);
  context->set_options(ssl::context::default_workarounds | ssl::context::no_compression |
                       SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE);
  boost::system::error_code error;
  context->use_certificate_chain(boost::asio::buffer(pair.certificate_pem), error);
  if (error) {
    return CertificateFault{certificate_path, CertificateProblem::NotPem,
                            "holds a certificate chain that cannot be used: " + error.message()};
  }
  // The chain goes in first because OpenSSL compares a key with the certificate already loaded: a
  // key that belongs to another certificate fails here.
  context->use_private_key(boost::asio::buffer(pair.key_pem), ssl::context::pem, error);
  if (error) {
    return CertificateFault{key_path, CertificateProblem::NotPem,
                            "holds a key that cannot be used: " + error.message()};
  }
  return ServerTls{std::move(context), FingerprintOfPem(pair.certificate_pem).value_or("")};
}

}  // namespace rotalux
