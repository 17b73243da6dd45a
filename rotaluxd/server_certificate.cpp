/*
 * Finds the certificate and key the service speaks TLS with, makes its own pair where none was
 * given, and words what start and status say of it. PathsOf decides between given and own files
 * for both LoadServerCertificate and CertificateStatus, so the two speak of the same files. Only
 * the load creates anything, and the madeNow it returns lets RemoveMadeCertificate undo just that.
 */
#include "server_certificate.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "files/shown_path.h"
#include "http_server/tls_context.h"
#include "state_dir.h"
#include "tls_files/certificate_files.h"
#include "tls_files/self_signed_certificate.h"

namespace rotalux::daemon {

namespace {

// Where in the state folder the service keeps a certificate of its own.
constexpr char kTlsFolder[] = "tls";
constexpr char kOwnCertificate[] = "rotaluxd.crt";
constexpr char kOwnKey[] = "rotaluxd.key";

struct CertificatePaths {
  std::string certificate;
  std::string key;
  bool own = false;
};

CertificatePaths PathsOf(const DaemonOptions& options, const std::string& stateDir) {
  // tlsKey is read without a check, so options that give tlsCert must give it too.
  if (options.tlsCert) return {*options.tlsCert, *options.tlsKey, false};
  const std::filesystem::path folder = std::filesystem::path(stateDir) / kTlsFolder;
  return {(folder / kOwnCertificate).string(), (folder / kOwnKey).string(), true};
}

// lstat does not follow links, so even a dangling link counts as there and no new certificate is
// made in its place.
bool Exists(const std::string& path) {
  struct stat status = {};
  return ::lstat(path.c_str(), &status) == 0;
}

// The machine's name and the addresses the service listens on, which a
// client may name the service by.
SelfSignedSubject SubjectOf(const DaemonOptions& options) {
  SelfSignedSubject subject;
  char host[256] = {};
  // One byte is held back from gethostname, so a name cut short still ends in a zero.
  subject.host_name = ::gethostname(host, sizeof host - 1) == 0 && host[0] ? host : "rotaluxd";
  for (const auto& endpoint : options.listen) {
    if (!endpoint.address().is_unspecified()) {
      subject.ip_addresses.push_back(endpoint.address().to_string());
    }
  }
  return subject;
}

}  // namespace

std::variant<ServerCertificate, std::string> LoadServerCertificate(const DaemonOptions& options,
                                                                   const std::string& stateDir) {
  const CertificatePaths paths = PathsOf(options, stateDir);
  bool madeNow = false;
  // Only the certificate is looked for. If it is there but its key is not, no new pair is made,
  // and ServerTlsContext is left to judge the files.
  if (paths.own && !Exists(paths.certificate)) {
    const std::string folder = std::filesystem::path(paths.certificate).parent_path().string();
    if (std::optional<std::string> fault = MakeStateDir(folder)) return *fault;
    if (std::optional<std::string> fault =
            MakeSelfSignedCertificate(SubjectOf(options), paths.certificate, paths.key)) {
      return *fault;
    }
    madeNow = true;
  }
  std::variant<ServerTls, CertificateFault> tls = ServerTlsContext(paths.certificate, paths.key);
  if (const auto* fault = std::get_if<CertificateFault>(&tls)) return CertificateFaultText(*fault);
  ServerTls& made = std::get<ServerTls>(tls);
  // The values follow the order of ServerCertificate's fields; swapping the two paths or the two
  // flags would still compile.
  return ServerCertificate{std::move(made.context),     paths.certificate, paths.key,
                           std::move(made.fingerprint), paths.own,         madeNow};
}

void RemoveMadeCertificate(const ServerCertificate& certificate) {
  if (!certificate.madeNow) return;
  // Errors are dropped because the start has already failed, and that fault is the one to report.
  std::error_code ignored;
  std::filesystem::remove(certificate.path, ignored);
  std::filesystem::remove(certificate.keyPath, ignored);
  // The folder goes too if it was made for them; one holding more stays.
  std::filesystem::remove(std::filesystem::path(certificate.path).parent_path(), ignored);
}

std::string CertificateLine(const ServerCertificate& certificate) {
  const std::string kind = certificate.madeNow   ? " (self-signed, made now)"
                           : certificate.ownMade ? " (self-signed)"
                                                 : "";
  return "TLS certificate " + ShownPath(certificate.path) + kind + ", SHA-256 fingerprint " +
         certificate.fingerprint;
}

std::string CertificateStatus(const DaemonOptions& options, const std::string& stateDir) {
  // The service's own certificate, once made, is the one it serves whenever
  // it is not given one, whatever this command's options say of addresses.
  const CertificatePaths paths = PathsOf(options, stateDir);
  if (paths.own && !Exists(paths.certificate)) {
    if (options.UsesTls()) return "a self-signed certificate is made at the service's first start";
    return options.BeyondLoopback() ? "none: plain HTTP beyond loopback (insecure-plain-http)"
                                    : "none: plain HTTP on loopback";
  }
  // Only the certificate is read, so a missing or unmatched key shows at the service's start, not
  // here.
  std::variant<std::string, CertificateFault> fingerprint =
      ReadCertificateFingerprint(paths.certificate);
  if (const auto* fault = std::get_if<CertificateFault>(&fingerprint)) {
    return CertificateFaultText(*fault);
  }
  return "certificate " + ShownPath(paths.certificate) + (paths.own ? " (self-signed)" : "") +
         ", SHA-256 fingerprint " + std::get<std::string>(fingerprint);
}

}  // namespace rotalux::daemon
