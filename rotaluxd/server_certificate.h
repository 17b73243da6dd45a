#pragma once

#include <boost/asio/ssl/context.hpp>
#include <memory>
#include <string>
#include <variant>

#include "daemon_options.h"

namespace rotalux::daemon {

// The certificate the service speaks TLS with: the one given, or its own,
// made in the state folder at the first start beyond loopback and kept, so
// that its fingerprint, once checked by a client, stays.
struct ServerCertificate {
  std::shared_ptr<boost::asio::ssl::context> context;
  std::string path;
  std::string keyPath;
  // SHA-256 of the certificate's DER, "AB:CD:…".
  std::string fingerprint;
  bool ownMade = false;
  bool madeNow = false;
};

// The certificate and key for the options, made when the service's own is
// missing; or why there is none (a file missing, unreadable, not matching).
std::variant<ServerCertificate, std::string> LoadServerCertificate(const DaemonOptions& options,
                                                                   const std::string& stateDir);

// Removes a certificate made by this start, which then failed: a start that
// fails leaves no certificate of its own behind.
void RemoveMadeCertificate(const ServerCertificate& certificate);

// What the service says of it at start, after "rotaluxd: ".
std::string CertificateLine(const ServerCertificate& certificate);

// What `rotaluxd status` says of TLS for these options, making nothing: the
// certificate given, else the service's own once made.
std::string CertificateStatus(const DaemonOptions& options, const std::string& stateDir);

}  // namespace rotalux::daemon
