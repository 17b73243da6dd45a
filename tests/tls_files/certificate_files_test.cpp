/*
 * Makes certificates and keys as real files in a temporary directory and checks what is made and
 * how it is read back. The made certificate is taken apart with OpenSSL directly, so the check
 * does not lean on the code under test, and is then read again through the pair and fingerprint
 * readers. The later tests feed the makers and readers bad subjects, paths and files, and expect a
 * fault that names the one to blame. Tests that read a pair must make it first, since each test
 * starts with a directory of its own.
 */
#include "tls_files/certificate_files.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/file_system.h"
#include "tls_files/self_signed_certificate.h"

namespace rotalux {
namespace {

using testing::FileBytes;
using testing::PutFile;

// Lets a unique_ptr release the certificate through OpenSSL, so a failed ASSERT that leaves the
// test early does not leak it.
struct X509Free {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
using Certificate = std::unique_ptr<X509, X509Free>;

// Gives an empty pointer when the text holds no certificate. The BIO reads `pem` in place, but the
// parsed certificate has its own memory, so the BIO can be freed before returning.
Certificate ParseCertificate(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  Certificate certificate(PEM_read_bio_X509(bio, nullptr, nullptr, nullptr));
  BIO_free(bio);
  return certificate;
}

// The subjectAltName entries as "DNS:name" and "IP:address", in their order.
std::vector<std::string> AlternativeNames(X509* certificate) {
  std::vector<std::string> shown;
  // Hands over a decoded copy that this function must free. Without the extension it is null; the
  // count is then -1, the loop does not run and the result is empty.
  auto* names = static_cast<GENERAL_NAMES*>(
      X509_get_ext_d2i(certificate, NID_subject_alt_name, nullptr, nullptr));
  for (int i = 0; i < sk_GENERAL_NAME_num(names); ++i) {
    const GENERAL_NAME* name = sk_GENERAL_NAME_value(names, i);
    if (name->type == GEN_DNS) {
      // An ASN.1 string need not end in a null byte, so its length is passed along.
      shown.push_back("DNS:" + std::string(reinterpret_cast<const char*>(
                                               ASN1_STRING_get0_data(name->d.dNSName)),
                                           ASN1_STRING_length(name->d.dNSName)));
    } else if (name->type == GEN_IPADD) {
      // Addresses are stored as raw bytes, 4 for IPv4 and 16 for IPv6: C0 00 02 07 is shown as
      // 192.0.2.7. The buffer is sized for the longer form and serves both.
      const int length = ASN1_STRING_length(name->d.iPAddress);
      char text[INET6_ADDRSTRLEN] = {};
      ::inet_ntop(length == 4 ? AF_INET : AF_INET6, ASN1_STRING_get0_data(name->d.iPAddress), text,
                  sizeof text);
      shown.push_back("IP:" + std::string(text));
    }
  }
  GENERAL_NAMES_free(names);
  return shown;
}

mode_t ModeOf(const std::string& path) {
  struct stat status = {};
  // The mask drops the file type and keeps the permission bits. A file that cannot be looked at
  // gives 0, which no check here expects, so a missing file fails the test.
  return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class CertificateFiles : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.path() + "/" + name; }

  // Makes a pair named `name`.crt and `name`.key.
  void Make(const std::string& name, const SelfSignedSubject& subject = {"fan-host", {}}) {
    // No value means success. A failed ASSERT leaves only Make, not the test that called it, so
    // later failures there may just follow from this one.
    ASSERT_EQ(MakeSelfSignedCertificate(subject, Path(name + ".crt"), Path(name + ".key")),
              std::nullopt);
  }

  testing::TemporaryDirectory dir_;
};

TEST(CertificateFingerprint, IsTheSha256OfTheDerAsColonSeparatedUpperCaseHex) {
  // The fingerprint is a hash of the bytes as given, so they need not be a real certificate; "abc"
  // has a well-known SHA-256 to compare with.
  EXPECT_EQ(FingerprintOfDer("abc"),
            "BA:78:16:BF:8F:01:CF:EA:41:41:40:DE:5D:AE:22:23:"
            "B0:03:61:A3:96:17:7A:9C:B4:10:FF:61:F2:00:15:AD");
  // Text without a certificate gives no fingerprint, rather than the hash of the text.
  EXPECT_EQ(FingerprintOfPem("no certificate here"), std::nullopt);
}

TEST_F(CertificateFiles, MadeCertificateNamesTheHostAndAddressesForTenYearsWithAPrivateKey) {
  // One address of each family, so both lengths of an IP entry are written and read back.
  Make("a", {"fan-host.local", {"192.0.2.7", "2001:db8::1"}});
  // A second pair from another call, to compare serial numbers and fingerprints with.
  Make("b");
  const std::string pem = FileBytes(Path("a.crt"));
  const Certificate certificate = ParseCertificate(pem);
  ASSERT_TRUE(certificate);

  char common_name[64] = {};
  X509_NAME_get_text_by_NID(X509_get_subject_name(certificate.get()), NID_commonName, common_name,
                            sizeof common_name);
  EXPECT_STREQ(common_name, "fan-host.local");
  EXPECT_EQ(AlternativeNames(certificate.get()),
            (std::vector<std::string>{"DNS:fan-host.local", "IP:192.0.2.7", "IP:2001:db8::1"}));

  int days = 0;
  int seconds = 0;
  // Returns 1 on success and splits the span into whole days and the seconds left over, so 0
  // seconds below means an exact number of days.
  ASSERT_EQ(ASN1_TIME_diff(&days, &seconds, X509_get0_notBefore(certificate.get()),
                           X509_get0_notAfter(certificate.get())),
            1);
  EXPECT_EQ(days, kSelfSignedValidDays);
  EXPECT_EQ(seconds, 0);
  // A start that is not in the future: the certificate can be used as soon as it is made.
  EXPECT_LE(X509_cmp_current_time(X509_get0_notBefore(certificate.get())), 0);

  // A server's certificate, not an authority's, on a P-256 key, signed by itself.
  EXPECT_EQ(X509_check_ca(certificate.get()), 0);
  EXPECT_EQ(X509_check_purpose(certificate.get(), X509_PURPOSE_SSL_SERVER, 0), 1);
  // The key is borrowed from the certificate and goes with it, so it must not be freed here.
  EVP_PKEY* key = X509_get0_pubkey(certificate.get());
  char group[32] = {};
  EVP_PKEY_get_group_name(key, group, sizeof group, nullptr);
  EXPECT_STREQ(group, "prime256v1");
  // Checking the signature with the certificate's own key is what shows that it signed itself.
  EXPECT_EQ(X509_verify(certificate.get(), key), 1);

  // Serials are random and positive.
  const Certificate other = ParseCertificate(FileBytes(Path("b.crt")));
  const ASN1_INTEGER* serial = X509_get0_serialNumber(certificate.get());
  EXPECT_NE(ASN1_INTEGER_cmp(serial, X509_get0_serialNumber(other.get())), 0);
  // OpenSSL marks a negative number with a type of its own, V_ASN1_NEG_INTEGER, so the plain type
  // shows that the sign is right.
  EXPECT_EQ(ASN1_STRING_type(serial), V_ASN1_INTEGER);

  // Read and write for the owner alone, and the same for the certificate as for the key.
  EXPECT_EQ(ModeOf(Path("a.key")), 0600u);
  EXPECT_EQ(ModeOf(Path("a.crt")), 0600u);
  const auto pair = ReadCertificatePair(Path("a.crt"), Path("a.key"));
  ASSERT_TRUE(std::holds_alternative<CertificatePair>(pair));
  // The pair carries the file's text unchanged, not a certificate written out anew.
  EXPECT_EQ(std::get<CertificatePair>(pair).certificate_pem, pem);
  EXPECT_NE(FingerprintOfPem(pem), FingerprintOfPem(FileBytes(Path("b.crt"))));
  const auto fingerprint = ReadCertificateFingerprint(Path("a.crt"));
  ASSERT_TRUE(std::holds_alternative<std::string>(fingerprint));
  // Reading from the path and hashing the text must agree. FingerprintOfPem gives an optional, and
  // an empty one would not equal the string.
  EXPECT_EQ(std::get<std::string>(fingerprint), FingerprintOfPem(pem));
}

TEST_F(CertificateFiles, WhatCannotBeMadeIsSaidAndNamed) {
  struct Case {
    SelfSignedSubject subject;
    std::string certificate;
    std::string said;
  };
  // The comma matters in the second host: OpenSSL's text form for alternative names separates
  // entries with it, so that host would read as two names. 300 is more than a byte of an IPv4
  // address can hold, and the folder "missing" is never made, so the last case fails at writing
  // and not at the subject.
  const Case cases[] = {
      {{"", {}}, "c.crt", "\"\" is not a host name for a certificate"},
      {{"fan,DNS:evil.example", {}},
       "c.crt",
       "\"fan,DNS:evil.example\" is not a host name for a certificate"},
      {{"fan", {"192.0.2.300"}}, "c.crt", "\"192.0.2.300\" is not an IP address"},
      {{"fan", {}}, "missing/c.crt", "missing/c.crt: cannot be written: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    const auto said = MakeSelfSignedCertificate(c.subject, Path(c.certificate), Path("c.key"));
    ASSERT_TRUE(said);
    // Looks for a part only, because the full text of the last case starts with the temporary
    // directory and ends with the system's reason.
    EXPECT_NE(said->find(c.said), std::string::npos) << *said;
  }
}

TEST_F(CertificateFiles, AFingerprintIsReadOnlyFromACertificate) {
  Make("a");
  for (const std::string name : {"none.crt", "a.key"}) {
    SCOPED_TRACE(name);
    const auto read = ReadCertificateFingerprint(Path(name));
    ASSERT_TRUE(std::holds_alternative<CertificateFault>(read));
    // "a.key" exists and is PEM, but it holds a key and no certificate, so it counts as NotPem and
    // not as Missing.
    EXPECT_EQ(std::get<CertificateFault>(read).problem,
              name == "a.key" ? CertificateProblem::NotPem : CertificateProblem::Missing);
  }
}

TEST_F(CertificateFiles, APairThatCannotServeIsNamedByTheFileAtFault) {
  Make("a");
  Make("b");
  ASSERT_EQ(::mkdir(Path("folder").c_str(), 0700), 0);
  ASSERT_TRUE(PutFile(Path("text"), "hello\n"));
  ASSERT_TRUE(PutFile(Path("empty"), ""));
  // One byte over the limit, the smallest file that must be refused for its size.
  ASSERT_TRUE(PutFile(Path("huge"), std::string(kMaxPemBytes + 1, 'x')));
  // A key under a passphrase, which a service cannot be asked for.
  {
    // The buffer is read in place: it must outlive the BIO.
    const std::string keyText = FileBytes(Path("a.key"));
    BIO* in = BIO_new_mem_buf(keyText.data(), static_cast<int>(keyText.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(in, nullptr, nullptr, nullptr);
    BIO* out = BIO_new(BIO_s_mem());
    char passphrase[] = "secret";
    // The cipher is what makes the key be written encrypted; 6 is the length of the passphrase
    // without its null byte.
    PEM_write_bio_PKCS8PrivateKey(out, key, EVP_aes_256_cbc(), passphrase, 6, nullptr, nullptr);
    char* data = nullptr;
    // `data` points into the BIO's own buffer and has no null byte at its end, so it is copied by
    // size and before the BIO is freed.
    const long size = BIO_get_mem_data(out, &data);
    ASSERT_TRUE(PutFile(Path("locked.key"), std::string(data, size)));
    BIO_free(out);
    EVP_PKEY_free(key);
    BIO_free(in);
  }

  struct Case {
    std::string certificate;
    std::string key;
    CertificateProblem problem;
    std::string at_fault;
    std::string text;
  };
  // Each case has a single file at fault: a bad certificate comes with the good a.key, and a bad
  // key with the good a.crt. In the last case b.key is a good key in itself, and the key is blamed
  // because it belongs to another certificate.
  const Case cases[] = {
      {"none.crt", "a.key", CertificateProblem::Missing, "none.crt", "no such file"},
      {"a.crt", "none.key", CertificateProblem::Missing, "none.key", "no such file"},
      {"folder", "a.key", CertificateProblem::Unreadable, "folder", "directory"},
      {"huge", "a.key", CertificateProblem::Unreadable, "huge", "is larger than 1024 KiB"},
      {"text", "a.key", CertificateProblem::NotPem, "text", "is not a PEM certificate"},
      {"empty", "a.key", CertificateProblem::NotPem, "empty", "is not a PEM certificate"},
      {"a.key", "a.key", CertificateProblem::NotPem, "a.key", "is not a PEM certificate"},
      {"a.crt", "a.crt", CertificateProblem::NotPem, "a.crt", "is not a PEM private key"},
      {"a.crt", "locked.key", CertificateProblem::NotPem, "locked.key", "without a passphrase"},
      {"a.crt", "b.key", CertificateProblem::KeyDoesNotMatch, "b.key",
       "is not the key of the certificate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.certificate + " with " + c.key);
    const auto read = ReadCertificatePair(Path(c.certificate), Path(c.key));
    ASSERT_TRUE(std::holds_alternative<CertificateFault>(read));
    const CertificateFault& fault = std::get<CertificateFault>(read);
    EXPECT_EQ(fault.problem, c.problem);
    EXPECT_EQ(fault.path, Path(c.at_fault));
    const std::string text = CertificateFaultText(fault);
    // The text starts with the full path, so whoever reads it knows which of the two files to look
    // at.
    EXPECT_TRUE(text.starts_with(Path(c.at_fault) + ": ")) << text;
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace rotalux
