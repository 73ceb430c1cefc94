// Fuzzes the decrypting side of the ciphers with arbitrary text, as a stored preference, the
// packaged configuration or the patch index file may hold: Base64, AES and DES decryption refuse
// what they cannot read and never fail otherwise. The input also goes through a round trip:
// DES gives back what it enciphered; AES gives it back without its trailing NUL bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/storage/AESUtil.h"
#include "foundation/storage/Base64.h"
#include "foundation/storage/DESUtil.h"

namespace {

using namespace PelPlugin::Security;

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz_cipher: %s\n%s\n", what, detail.c_str());
  std::abort();
}

constexpr std::string_view kAesKey = "fuzz-aes-key-16b";
constexpr std::string_view kAesIv = "fuzz-aes-iv-16by";
constexpr std::string_view kDesKey = "fuzzkey8";
constexpr std::string_view kDesIv = "fuzz-iv8";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const auto decoded = Base64::Decode(text)) {
    if (Base64::Decode(Base64::Encode(*decoded)) != decoded)
      Fail("Base64 does not round-trip", std::string(text));
  }
  (void)AESUtil::Decrypt(text, kAesKey, kAesIv);
  (void)AESUtil::Decrypt(std::span<const std::uint8_t>(data, size), kAesKey, kAesIv);
  (void)DESUtil::Decrypt(text, kDesKey, kDesIv);
  (void)DESUtil::Decrypt(std::span<const std::uint8_t>(data, size), kDesKey, kDesIv);

  const auto des = DESUtil::Encrypt(std::span<const std::uint8_t>(data, size), kDesKey, kDesIv);
  if (!des) Fail("DES cannot encipher", std::string(text));
  const auto desBack = DESUtil::Decrypt(*des, kDesKey, kDesIv);
  if (!desBack || std::string_view(reinterpret_cast<const char*>(desBack->data()), desBack->size()) != text) {
    Fail("DES does not give back what it enciphered", std::string(text));
  }

  const auto aes = AESUtil::Encrypt(std::span<const std::uint8_t>(data, size), kAesKey, kAesIv);
  if (!aes) Fail("AES cannot encipher", std::string(text));
  const auto aesBack = AESUtil::Decrypt(*aes, kAesKey, kAesIv);
  std::string_view expected = text;
  while (!expected.empty() && expected.back() == '\0') expected.remove_suffix(1);
  if (!aesBack ||
      std::string_view(reinterpret_cast<const char*>(aesBack->data()), aesBack->size()) != expected) {
    Fail("AES does not give back what it enciphered", std::string(text));
  }
  return 0;
}
