/*
 * Turns text or bytes into Base64 of DES-CBC ciphertext and back. Enciphering pads to whole 8-byte
 * blocks, runs Cbc and encodes; deciphering decodes, runs Cbc and then checks and strips the
 * padding. Cbc is the one place where key and IV are validated, so each public function reports an
 * unusable key as nullopt. The text and byte forms share these helpers and differ in their
 * conversions and in the UTF-8 check on deciphered text. The Default forms only supply the key and
 * IV.
 */
#include "foundation/storage/DESUtil.h"

#include <nettle/cbc.h>
#include <nettle/des.h>

#include <algorithm>
#include <array>

#include "foundation/storage/Base64.h"
#include "foundation/storage/Utf8.h"

namespace PelPlugin::Security::DESUtil {
namespace {

// Serves for the IV as well, since DES keys and blocks are both 8 bytes long. The cast matters
// where char is signed: bytes from 0x80 up would be negative there and pass the comparison.
bool IsDesKeyText(std::string_view text) {
  return text.size() == DES_KEY_SIZE &&
         std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Adapts des_encrypt to the untyped context pointer that Nettle's CBC functions pass to their
// cipher; DecryptBlocks does the same for the other direction.
void EncryptBlocks(const void* ctx, size_t length, std::uint8_t* dst, const std::uint8_t* src) {
  des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

void DecryptBlocks(const void* ctx, size_t length, std::uint8_t* dst, const std::uint8_t* src) {
  des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

// Enciphers or deciphers `input`, a whole number of blocks; nullopt for an unusable key or IV.
std::optional<Bytes> Cbc(bool encrypt, std::string_view key, std::string_view iv,
                         std::span<const std::uint8_t> input) {
  // Must come before the calls below, which read 8 key bytes and copy the IV into an 8-byte array
  // without looking at the sizes.
  if (!IsDesKeyText(key) || !IsDesKeyText(iv)) return std::nullopt;
  des_ctx context;
  // Nettle refuses the known weak keys, under which enciphering and deciphering coincide.
  if (!des_set_key(&context, AsBytes(key).data())) return std::nullopt;
  // Nettle advances the IV in place; the caller's must stay as it is.
  std::array<std::uint8_t, DES_BLOCK_SIZE> chain;
  std::ranges::copy(AsBytes(iv), chain.begin());
  Bytes output(input.size());
  if (encrypt) {
    cbc_encrypt(&context, EncryptBlocks, DES_BLOCK_SIZE, chain.data(), input.size(), output.data(),
                input.data());
  } else {
    cbc_decrypt(&context, DecryptBlocks, DES_BLOCK_SIZE, chain.data(), input.size(), output.data(),
                input.data());
  }
  return output;
}

// PKCS#7: always 1 to 8 bytes of padding, each holding the padding's length.
std::optional<std::string> EncipherToBase64(std::span<const std::uint8_t> plain, std::string_view key,
                                            std::string_view iv) {
  Bytes padded(plain.begin(), plain.end());
  // With 5 bytes in the message, 8 - 5 = 3 bytes of value 3 are added. A length that is already a
  // multiple of 8, including 0, gets a full block of eight 8s, so there is always padding to
  // remove.
  const auto padding = static_cast<std::uint8_t>(DES_BLOCK_SIZE - plain.size() % DES_BLOCK_SIZE);
  padded.insert(padded.end(), padding, padding);
  const auto cipher = Cbc(true, key, iv, padded);
  if (!cipher) return std::nullopt;
  return Base64::Encode(*cipher);
}

std::optional<Bytes> DecipherFromBase64(std::string_view base64, std::string_view key, std::string_view iv) {
  const auto cipher = Base64::Decode(base64);
  // Empty input is refused because enciphering yields at least one block, and because back() below
  // needs a byte to read.
  if (!cipher || cipher->empty() || cipher->size() % DES_BLOCK_SIZE != 0) return std::nullopt;
  auto plain = Cbc(false, key, iv, *cipher);
  if (!plain) return std::nullopt;
  const std::uint8_t padding = plain->back();
  // The range check has to precede the iterator arithmetic below: the plaintext is at least 8
  // bytes long, so a padding of 1 to 8 cannot reach before its start.
  if (padding == 0 || padding > DES_BLOCK_SIZE) return std::nullopt;
  // Each padding byte must hold the same length: an ending of 03 03 03 is accepted and loses three
  // bytes, while 02 03 03 is refused.
  if (!std::all_of(plain->end() - padding, plain->end(), [&](std::uint8_t b) { return b == padding; })) {
    return std::nullopt;
  }
  plain->resize(plain->size() - padding);
  return plain;
}

}  // namespace

std::optional<std::string> Encrypt(std::string_view text, std::string_view key, std::string_view iv) {
  return EncipherToBase64(AsBytes(text), key, iv);
}

std::optional<std::string> Decrypt(std::string_view base64, std::string_view key, std::string_view iv) {
  const auto plain = DecipherFromBase64(base64, key, iv);
  // Padding can look right by chance under a wrong key, for instance when the last byte comes out
  // as 1; the UTF-8 check is a second test on top of it.
  if (!plain || !IsValidUtf8(AsText(*plain))) return std::nullopt;
  return ToText(*plain);
}

std::optional<Bytes> Encrypt(std::span<const std::uint8_t> bytes, std::string_view key, std::string_view iv) {
  const auto base64 = EncipherToBase64(bytes, key, iv);
  if (!base64) return std::nullopt;
  // The Base64 text is returned as its character codes, so the result is longer than the input: 5
  // bytes become one 8-byte block and then 12 characters.
  return ToBytes(*base64);
}

std::optional<Bytes> Decrypt(std::span<const std::uint8_t> base64, std::string_view key,
                             std::string_view iv) {
  // Only the Base64 and padding checks apply here; the message may hold any bytes, zeros at its
  // end included.
  return DecipherFromBase64(AsText(base64), key, iv);
}

std::optional<std::string> DefaultEncrypt(std::string_view text, const DESKey& keyAsset) {
  return Encrypt(text, keyAsset.key, keyAsset.iv);
}

std::optional<std::string> DefaultDecrypt(std::string_view base64, const DESKey& keyAsset) {
  return Decrypt(base64, keyAsset.key, keyAsset.iv);
}

std::optional<Bytes> DefaultEncrypt(std::span<const std::uint8_t> bytes, const DESKey& keyAsset) {
  return Encrypt(bytes, keyAsset.key, keyAsset.iv);
}

std::optional<Bytes> DefaultDecrypt(std::span<const std::uint8_t> base64, const DESKey& keyAsset) {
  return Decrypt(base64, keyAsset.key, keyAsset.iv);
}

std::optional<std::string> DefaultEncrypt(std::string_view text) {
  const auto keyAsset = DESKey::LoadDefault();
  if (!keyAsset) return std::nullopt;
  // The second argument selects the overload taking a key asset, which does the actual work.
  return DefaultEncrypt(text, *keyAsset);
}

std::optional<std::string> DefaultDecrypt(std::string_view base64) {
  const auto keyAsset = DESKey::LoadDefault();
  if (!keyAsset) return std::nullopt;
  return DefaultDecrypt(base64, *keyAsset);
}

std::optional<Bytes> DefaultEncrypt(std::span<const std::uint8_t> bytes) {
  const auto keyAsset = DESKey::LoadDefault();
  if (!keyAsset) return std::nullopt;
  return DefaultEncrypt(bytes, *keyAsset);
}

// An absent key asset and undecipherable input both come back as nullopt.
std::optional<Bytes> DefaultDecrypt(std::span<const std::uint8_t> base64) {
  const auto keyAsset = DESKey::LoadDefault();
  if (!keyAsset) return std::nullopt;
  return DefaultDecrypt(base64, *keyAsset);
}

}  // namespace PelPlugin::Security::DESUtil
