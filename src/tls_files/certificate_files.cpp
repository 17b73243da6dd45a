/*
 * Loads PEM certificates and private keys from files and computes the SHA-256 fingerprints of
 * certificates. Files are read through ReadPem, which limits their size, and then parsed with
 * OpenSSL. Failures come back as a CertificateFault, which CertificateFaultText turns into a
 * message. A failed parse or key match also empties OpenSSL's error queue, which belongs to the
 * thread, so that a stale error is not taken for the failure of a later call.
 */
#include "tls_files/certificate_files.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "files/regular_file.h"
#include "files/shown_path.h"
#include "tls_files/openssl_handles.h"

namespace rotalux {

namespace {

constexpr std::size_t kFingerprintBytes = 32;

// A key under a passphrase is refused instead of asked for: a service has no
// one to ask.
int NoPassphrase(char*, int, int, void*) {
  // A negative length makes the PEM read fail. Passing no callback at all would let OpenSSL prompt
  // on the terminal.
  return -1;
}

std::variant<std::string, CertificateFault> ReadPem(const std::string& path) {
  struct stat status = {};
  // Only ENOENT counts as Missing. Any other failure of stat, such as EACCES, goes on to
  // ReadRegularFile, which supplies the reason.
  if (::stat(path.c_str(), &status) != 0 && errno == ENOENT) {
    return CertificateFault{path, CertificateProblem::Missing, {}};
  }
  std::string reason;
  std::optional<std::string> bytes = ReadRegularFile(path, kMaxPemBytes, reason);
  // More bytes than the limit means the file is too large, so they are dropped and the case joins
  // the failed reads below.
  if (bytes && bytes->size() > kMaxPemBytes) {
    bytes.reset();
    reason = "is larger than " + std::to_string(kMaxPemBytes / 1024) + " KiB";
  }
  if (!bytes) return CertificateFault{path, CertificateProblem::Unreadable, reason};
  return std::move(*bytes);
}

openssl::Certificate FirstCertificate(std::string_view pem) {
  // The BIO reads pem in place, which is enough here because the parsed certificate keeps its own
  // data. The read skips text and other PEM blocks before the first certificate and leaves what
  // follows it unread.
  const openssl::Bio bio = openssl::ReadingBio(pem);
  return openssl::Certificate(PEM_read_bio_X509(bio.get(), nullptr, NoPassphrase, nullptr));
}

}  // namespace

std::string CertificateFaultText(const CertificateFault& fault) {
  const std::string path = ShownPath(fault.path);
  switch (fault.problem) {
    case CertificateProblem::Missing:
      return path + ": no such file";
    case CertificateProblem::Unreadable:
    case CertificateProblem::NotPem:
      return path + ": " + fault.reason;
    case CertificateProblem::KeyDoesNotMatch:
      return path + ": is not the key of the certificate";
  }
  return path;
}

std::variant<CertificatePair, CertificateFault> ReadCertificatePair(
    const std::string& certificate_path, const std::string& key_path) {
  auto certificate_pem = ReadPem(certificate_path);
  if (auto* fault = std::get_if<CertificateFault>(&certificate_pem)) return *fault;
  auto key_pem = ReadPem(key_path);
  if (auto* fault = std::get_if<CertificateFault>(&key_pem)) return *fault;
  CertificatePair pair{std::move(std::get<std::string>(certificate_pem)),
                       std::move(std::get<std::string>(key_pem))};

  // Only the first certificate is parsed and matched with the key; a chain after it stays in the
  // pair as plain text.
  const openssl::Certificate certificate = FirstCertificate(pair.certificate_pem);
  if (!certificate) {
    ERR_clear_error();
    return CertificateFault{certificate_path, CertificateProblem::NotPem,
                            "is not a PEM certificate"};
  }
  const openssl::Bio key_bio = openssl::ReadingBio(pair.key_pem);
  const openssl::Key key(PEM_read_bio_PrivateKey(key_bio.get(), nullptr, NoPassphrase, nullptr));
  if (!key) {
    ERR_clear_error();
    return CertificateFault{key_path, CertificateProblem::NotPem,
                            "is not a PEM private key without a passphrase"};
  }
  // Compares the public key in the certificate with that of the private key. A mismatch is
  // reported against the key's path.
  if (X509_check_private_key(certificate.get(), key.get()) != 1) {
    ERR_clear_error();
    return CertificateFault{key_path, CertificateProblem::KeyDoesNotMatch, {}};
  }
  return pair;
}

std::string FingerprintOfDer(std::string_view der) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(der.data(), der.size(), digest, &size, EVP_sha256(), nullptr);
  std::string text;
  // The bytes 0x0A and 0xFF become "0A:FF": every byte but the first brings its own colon, and
  // four chars hold the colon, two digits and the terminating null.
  for (unsigned int i = 0; i < size && i < kFingerprintBytes; ++i) {
    char byte[4];
    std::snprintf(byte, sizeof byte, i == 0 ? "%02X" : ":%02X", digest[i]);
    text += byte;
  }
  return text;
}

std::optional<std::string> FingerprintOfPem(std::string_view pem) {
  const openssl::Certificate certificate = FirstCertificate(pem);
  if (!certificate) {
    ERR_clear_error();
    return std::nullopt;
  }
  unsigned char* der = nullptr;
  // Given a null pointer, i2d_X509 allocates the buffer itself, and the caller must release it
  // with OPENSSL_free.
  const int size = i2d_X509(certificate.get(), &der);
  if (size <= 0) return std::nullopt;
  std::string fingerprint =
      FingerprintOfDer({reinterpret_cast<const char*>(der), static_cast<std::size_t>(size)});
  OPENSSL_free(der);
  return fingerprint;
}

std::variant<std::string, CertificateFault> ReadCertificateFingerprint(const std::string& path) {
  auto pem = ReadPem(path);
  if (auto* fault = std::get_if<CertificateFault>(&pem)) return *fault;
  std::optional<std::string> fingerprint = FingerprintOfPem(std::get<std::string>(pem));
  if (!fingerprint) {
    return CertificateFault{path, CertificateProblem::NotPem, "is not a PEM certificate"};
  }
  return std::move(*fingerprint);
}

}  // namespace rotalux
