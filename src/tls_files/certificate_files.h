#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rotalux {

// What is wrong with a certificate or key file the service is given.
enum class CertificateProblem {
  Missing,          // no file of that name
  Unreadable,       // not a regular file, not readable, or larger than kMaxPemBytes
  NotPem,           // no PEM certificate (or key) in it
  KeyDoesNotMatch,  // the key is not the certificate's
};

struct CertificateFault {
  std::string path;
  CertificateProblem problem;
  // Why, for Unreadable: "cannot be opened: Permission denied".
  std::string reason;
};

// "PATH: no such file", "PATH: is not a PEM certificate", ...
std::string CertificateFaultText(const CertificateFault& fault);

// A certificate chain and its key as PEM, read and checked to belong together.
struct CertificatePair {
  std::string certificate_pem;
  std::string key_pem;
};

// Certificates and keys are a few kilobytes; a larger file is not one.
inline constexpr std::size_t kMaxPemBytes = 1024 * 1024;

// Reads the certificate (its chain may follow it) and the key and checks that
// the key is the certificate's.
std::variant<CertificatePair, CertificateFault> ReadCertificatePair(
    const std::string& certificate_path, const std::string& key_path);

// The SHA-256 of a certificate's DER, as "AB:CD:...", 32 bytes.
std::string FingerprintOfDer(std::string_view der);
// The fingerprint of the first certificate in a PEM text; none if there is none.
std::optional<std::string> FingerprintOfPem(std::string_view pem);
// The fingerprint of the certificate in the file at `path`, as a status shows it.
std::variant<std::string, CertificateFault> ReadCertificateFingerprint(const std::string& path);

}  // namespace rotalux
