#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rotalux {

// Whom a self-signed certificate names: its subject's common name and DNS
// name, and the IP addresses ("192.0.2.7", "::1") it is valid for as well.
struct SelfSignedSubject {
  std::string host_name;
  std::vector<std::string> ip_addresses;
};

// How long a certificate made here is valid, from the moment it is made.
inline constexpr long kSelfSignedValidDays = 10 * 365;

// Makes an EC P-256 key and a certificate for `subject` signed by it, with a
// random serial, and writes them as PEM: the key first, the owner's alone
// (0600), then the certificate, so a certificate on disk always has its key.
// Returns the message for the user on failure (a file that cannot be written,
// an address that is not one).
std::optional<std::string> MakeSelfSignedCertificate(const SelfSignedSubject& subject,
                                                     const std::string& certificate_path,
                                                     const std::string& key_path);

}  // namespace rotalux
