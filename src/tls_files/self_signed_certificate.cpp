/*
 * Makes a P-256 key and a certificate signed with that same key for a host name and IP addresses,
 * and writes both as PEM files. The subject is checked before OpenSSL builds anything, so a bad
 * name or address gets its own message. The alternative names are built next, then Fill sets the
 * certificate's fields and signs it, and the files are written last. The result is empty on
 * success and otherwise says what failed.
 */
#include "tls_files/self_signed_certificate.h"

#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <algorithm>

#include "files/atomic_file.h"
#include "tls_files/openssl_handles.h"

namespace rotalux {

namespace {

// A positive serial of 16 bytes, 126 bits of them random: within the 20 bytes
// a serial may have, and unguessable.
constexpr int kSerialBytes = 16;

using GeneralNames = std::unique_ptr<GENERAL_NAMES, openssl::Deleter<GENERAL_NAMES_free>>;
using BigNumber = std::unique_ptr<BIGNUM, openssl::Deleter<BN_free>>;
using Extension = std::unique_ptr<X509_EXTENSION, openssl::Deleter<X509_EXTENSION_free>>;

// A DNS name's characters: nothing that could end one name and start another.
bool IsHostName(const std::string& name) {
  // These characters also exclude a null byte, so Fill can pass the name as a C string without
  // cutting it short.
  return !name.empty() && std::ranges::all_of(name, [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
  });
}

// Takes ownership of value whatever the outcome: it ends up in names or is freed here. A null
// value is a failure, so callers can pass the result of a constructor or parser directly.
bool AddName(GENERAL_NAMES* names, int type, ASN1_STRING* value) {
  if (value == nullptr) return false;
  GENERAL_NAME* name = GENERAL_NAME_new();
  if (name == nullptr) {
    ASN1_STRING_free(value);
    return false;
  }
  // From here name owns value, so freeing name frees both.
  GENERAL_NAME_set0_value(name, type, value);
  if (sk_GENERAL_NAME_push(names, name) == 0) {
    GENERAL_NAME_free(name);
    return false;
  }
  return true;
}

// The caller owns the result, which is null when OpenSSL fails.
ASN1_IA5STRING* Ia5(const std::string& text) {
  ASN1_IA5STRING* value = ASN1_IA5STRING_new();
  if (value != nullptr && ASN1_STRING_set(value, text.data(), static_cast<int>(text.size())) != 1) {
    ASN1_IA5STRING_free(value);
    return nullptr;
  }
  return value;
}

bool SetRandomSerial(X509* certificate) {
  unsigned char bytes[kSerialBytes];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return false;
  // Clearing the top bit keeps the number positive, and setting the next one keeps the first byte
  // from being zero: 0xFF becomes 0x7F and 0x00 becomes 0x40.
  bytes[0] = static_cast<unsigned char>((bytes[0] & 0x7F) | 0x40);
  const BigNumber serial(BN_bin2bn(bytes, sizeof bytes, nullptr));
  // Converts into the serial the certificate already holds, so there is nothing to hand over.
  return serial && BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate)) != nullptr;
}

bool AddExtension(X509* certificate, int nid, const char* value) {
  X509V3_CTX context;
  // Issuer and subject are the same certificate because it signs itself. The subject key
  // identifier's "hash" is computed from the public key found through this context.
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  const Extension extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
  // X509_add_ext stores a copy, so the extension is still freed here; -1 appends it.
  return extension && X509_add_ext(certificate, extension.get(), -1) == 1;
}

bool IsIpAddress(const std::string& text) {
  // The same parser as in AlternativeNames, so both accept the same addresses. Freeing a null
  // result does nothing.
  ASN1_OCTET_STRING* bytes = a2i_IPADDRESS(text.c_str());
  ASN1_OCTET_STRING_free(bytes);
  return bytes != nullptr;
}

// The subject's DNS name and addresses; none when OpenSSL fails.
GeneralNames AlternativeNames(const SelfSignedSubject& subject) {
  GeneralNames names(sk_GENERAL_NAME_new_null());
  // On an early return the smart pointer frees the list with the names added so far.
  if (!names || !AddName(names.get(), GEN_DNS, Ia5(subject.host_name))) return nullptr;
  for (const std::string& address : subject.ip_addresses) {
    if (!AddName(names.get(), GEN_IPADD, a2i_IPADDRESS(address.c_str()))) return nullptr;
  }
  return names;
}

bool Fill(X509* certificate, EVP_PKEY* key, const SelfSignedSubject& subject,
          GENERAL_NAMES* names) {
  // This points into the certificate, so adding the common name below changes its subject
  // directly.
  X509_NAME* name = X509_get_subject_name(certificate);
  const auto* common_name = reinterpret_cast<const unsigned char*>(subject.host_name.c_str());
  // The chain stops at the first failure, and its order matters. The common name is added before
  // the subject is copied as the issuer, the public key is set before the key identifier is hashed
  // from it, and the signature comes last because it covers all the other fields.
  return X509_set_version(certificate, X509_VERSION_3) == 1 && SetRandomSerial(certificate) &&
         X509_gmtime_adj(X509_getm_notBefore(certificate), 0) != nullptr &&
         X509_time_adj_ex(X509_getm_notAfter(certificate), kSelfSignedValidDays, 0, nullptr) !=
             nullptr &&
         X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, common_name, -1, -1, 0) == 1 &&
         X509_set_issuer_name(certificate, name) == 1 && X509_set_pubkey(certificate, key) == 1 &&
         X509_add1_ext_i2d(certificate, NID_subject_alt_name, names, 0, X509V3_ADD_DEFAULT) == 1 &&
         // A server's own certificate, never an authority: browsers refuse a CA as a server.
         AddExtension(certificate, NID_basic_constraints, "critical,CA:FALSE") &&
         AddExtension(certificate, NID_ext_key_usage, "serverAuth") &&
         AddExtension(certificate, NID_subject_key_identifier, "hash") &&
         X509_sign(certificate, key, EVP_sha256()) > 0;
}

std::string OpenSslFailure() {
  // Takes the oldest queued error, usually the nearest to the cause, and drops the rest. With an
  // empty queue the text stays "unknown error".
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  char text[256] = "unknown error";
  if (code != 0) ERR_error_string_n(code, text, sizeof text);
  return std::string("the certificate cannot be made: ") + text;
}

}  // namespace

std::optional<std::string> MakeSelfSignedCertificate(const SelfSignedSubject& subject,
                                                     const std::string& certificate_path,
                                                     const std::string& key_path) {
  // Appended: GCC 12 warns falsely of "\"" + string with optimisation.
  const auto quoted = [](const std::string& text) {
    std::string quoted(1, '"');
    quoted += text;
    return quoted += '"';
  };
  if (!IsHostName(subject.host_name)) {
    return quoted(subject.host_name) + " is not a host name for a certificate";
  }
  for (const std::string& address : subject.ip_addresses) {
    if (!IsIpAddress(address)) return quoted(address) + " is not an IP address";
  }
  const GeneralNames names = AlternativeNames(subject);
  const openssl::Key key(EVP_EC_gen("P-256"));
  const openssl::Certificate certificate(X509_new());
  if (!names || !key || !certificate || !Fill(certificate.get(), key.get(), subject, names.get())) {
    return OpenSslFailure();
  }

  const openssl::Bio key_bio(BIO_new(BIO_s_mem()));
  const openssl::Bio certificate_bio(BIO_new(BIO_s_mem()));
  // The null cipher writes the key without a passphrase, the only form ReadCertificatePair
  // accepts.
  if (!key_bio || !certificate_bio ||
      PEM_write_bio_PrivateKey(key_bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) !=
          1 ||
      PEM_write_bio_X509(certificate_bio.get(), certificate.get()) != 1) {
    return OpenSslFailure();
  }
  std::string key_pem = openssl::BioBytes(key_bio.get());
  auto fault = WriteFileAtomically(key_path, key_pem, AtomicFile::Access::Private);
  // The key's text is wiped before the result is looked at, so this happens after a failed write
  // too. OPENSSL_cleanse is used because a plain memset before destruction may be optimised away.
  OPENSSL_cleanse(key_pem.data(), key_pem.size());
  // If the key cannot be written, the certificate file is left untouched.
  if (fault) return fault;
  return WriteFileAtomically(certificate_path, openssl::BioBytes(certificate_bio.get()),
                             AtomicFile::Access::Private);
}

}  // namespace rotalux
