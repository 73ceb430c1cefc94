/*
 * Makes P-256 keys and X.509 certificates in memory with OpenSSL, signed either by a test
 * authority or by their own key. Each certificate goes through the same steps: new key, filled
 * fields, extensions, then the signature, which must come last because it covers all the rest. A
 * failing OpenSSL call ends in an exception through Check.
 */
#include "tests/support/TestCertificates.h"

#include <openssl/asn1.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>

#include <atomic>
#include <cstdio>
#include <stdexcept>

namespace support {

namespace {

// Throws, so a caller frees the raw OpenSSL objects it still owns before passing on a failure.
void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("TestCertificates: ") + what);
}

EVP_PKEY* NewKey() {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  Check(key != nullptr, "cannot make a key");
  return key;
}

// Adds one extension, given in the configuration-file syntax, to `cert`.
void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  // The context gives the extension code both certificates, from which it works out values such as
  // "hash" and "keyid:always". It has no configuration database, so a value cannot refer to a
  // section of one.
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_nconf_nid(nullptr, &context, nid, value.c_str());
  Check(extension != nullptr, "cannot make an extension");
  // X509_add_ext stores a copy, so the extension is freed here whether or not it was added; -1
  // appends it.
  const bool added = X509_add_ext(cert, extension, -1) == 1;
  X509_EXTENSION_free(extension);
  Check(added, "cannot add an extension");
}

std::string AlternativeNames(const std::vector<std::string>& hosts) {
  std::string names;
  for (const auto& host : hosts) {
    unsigned char address[16];
    const bool isAddress =
        inet_pton(AF_INET, host.c_str(), address) == 1 || inet_pton(AF_INET6, host.c_str(), address) == 1;
    if (!names.empty()) names += ',';
    names += (isAddress ? "IP:" : "DNS:") + host;
  }
  return names;
}

// A certificate for `subject` holding `key`'s public half, not yet signed. `issuer` is null for a
// certificate that issues itself.
X509* NewCertificate(const std::string& subject, EVP_PKEY* key, X509* issuer, const Validity& validity) {
  // Shared by every certificate of the process, so no two from one issuer carry the same serial
  // number; atomic because threads may make them at once.
  static std::atomic<long> serial{1};
  X509* cert = X509_new();
  Check(cert != nullptr, "cannot make a certificate");
  // The first failure skips the remaining steps. X509_set_pubkey takes a reference of its own, so
  // the caller keeps its ownership of the key.
  bool ok =
      X509_set_version(cert, X509_VERSION_3) == 1 &&
      ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++) == 1 &&
      X509_gmtime_adj(X509_getm_notBefore(cert), static_cast<long>(validity.notBefore.count())) != nullptr &&
      X509_gmtime_adj(X509_getm_notAfter(cert), static_cast<long>(validity.notAfter.count())) != nullptr &&
      X509_set_pubkey(cert, key) == 1;
  X509_NAME* name = X509_get_subject_name(cert);
  ok = ok &&
       X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                  reinterpret_cast<const unsigned char*>(subject.c_str()), -1, -1, 0) == 1;
  ok = ok && X509_set_issuer_name(cert, issuer != nullptr ? X509_get_subject_name(issuer) : name) == 1;
  if (!ok) X509_free(cert);
  Check(ok, "cannot fill a certificate");
  return cert;
}

void Sign(X509* cert, EVP_PKEY* issuerKey) {
  Check(X509_sign(cert, issuerKey, EVP_sha256()) > 0, "cannot sign a certificate");
}

// The subject key identifier must come before the authority's: a self-signed certificate is its
// own issuer here, and "keyid:always" fails unless the issuer already has that identifier.
void AddServerExtensions(X509* cert, X509* issuer, const std::vector<std::string>& hosts) {
  AddExtension(cert, issuer, NID_basic_constraints, "critical,CA:FALSE");
  AddExtension(cert, issuer, NID_key_usage, "critical,digitalSignature");
  AddExtension(cert, issuer, NID_ext_key_usage, "serverAuth");
  AddExtension(cert, issuer, NID_subject_key_identifier, "hash");
  AddExtension(cert, issuer, NID_authority_key_identifier, "keyid:always");
  AddExtension(cert, issuer, NID_subject_alt_name, AlternativeNames(hosts));
}

}  // namespace

void TestCertificate::WritePem(const std::filesystem::path& path) const {
  std::FILE* file = std::fopen(path.c_str(), "w");
  Check(file != nullptr, "cannot create the PEM file");
  const bool written = PEM_write_X509(file, cert_.get()) == 1;
  // fclose comes first in the condition so that the file is closed even after a failed write; its
  // result also reports data that could not be flushed.
  Check(std::fclose(file) == 0 && written, "cannot write the PEM file");
}

// The authority's subject key identifier is what Issue later copies into the authority key
// identifier of its certificates.
TestCertificateAuthority::TestCertificateAuthority() {
  ca_.key_.reset(NewKey());
  ca_.cert_.reset(NewCertificate("BombClear test authority", ca_.key(), nullptr, Validity{}));
  AddExtension(ca_.cert(), ca_.cert(), NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(ca_.cert(), ca_.cert(), NID_key_usage, "critical,keyCertSign,cRLSign");
  AddExtension(ca_.cert(), ca_.cert(), NID_subject_key_identifier, "hash");
  Sign(ca_.cert(), ca_.key());
}

// The first host also becomes the common name. For an expired certificate, pass a validity such as
// minus two hours to minus one hour.
TestCertificate TestCertificateAuthority::Issue(const std::vector<std::string>& hosts,
                                                Validity validity) const {
  TestCertificate issued;
  issued.key_.reset(NewKey());
  issued.cert_.reset(
      NewCertificate(hosts.empty() ? "server" : hosts.front(), issued.key(), ca_.cert(), validity));
  AddServerExtensions(issued.cert(), ca_.cert(), hosts);
  Sign(issued.cert(), ca_.key());
  return issued;
}

TestCertificate SelfSignedCertificate(const std::vector<std::string>& hosts) {
  TestCertificate made;
  made.key_.reset(NewKey());
  made.cert_.reset(NewCertificate(hosts.empty() ? "server" : hosts.front(), made.key(), nullptr, Validity{}));
  AddServerExtensions(made.cert(), made.cert(), hosts);
  Sign(made.cert(), made.key());
  return made;
}

}  // namespace support
