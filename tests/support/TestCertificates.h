#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace support {

// A certificate and its private key (EC P-256), made in memory for a test's TLS server.
class TestCertificate {
 public:
  X509* cert() const { return cert_.get(); }
  EVP_PKEY* key() const { return key_.get(); }
  // The certificate alone, PEM-encoded, written to `path` (replaced if it exists).
  void WritePem(const std::filesystem::path& path) const;

 private:
  friend class TestCertificateAuthority;
  friend TestCertificate SelfSignedCertificate(const std::vector<std::string>& hosts);

  struct FreeCert {
    void operator()(X509* cert) const { X509_free(cert); }
  };
  struct FreeKey {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
  };
  std::unique_ptr<X509, FreeCert> cert_;
  std::unique_ptr<EVP_PKEY, FreeKey> key_;
};

// When a certificate is valid, relative to now.
struct Validity {
  std::chrono::seconds notBefore = -std::chrono::hours(1);
  std::chrono::seconds notAfter = std::chrono::hours(24);
};

// A certificate authority of its own, trusted by nothing unless a test names its certificate.
class TestCertificateAuthority {
 public:
  TestCertificateAuthority();

  const TestCertificate& certificate() const { return ca_; }
  // A server certificate signed by this authority for `hosts`: IP addresses ("127.0.0.1") or DNS
  // names, which go into the subject alternative names.
  TestCertificate Issue(const std::vector<std::string>& hosts, Validity validity = {}) const;

 private:
  TestCertificate ca_;
};

// A server certificate for `hosts` signed by its own key, as a misconfigured or hostile server
// presents one.
TestCertificate SelfSignedCertificate(const std::vector<std::string>& hosts);

}  // namespace support
