/*
 * Turns text or bytes into Base64 of AES-CBC ciphertext and back. Every public function ends in
 * one of two helpers: EncipherToBase64 pads, enciphers and then encodes, while DecipherFromBase64
 * undoes these steps in reverse order. Both go through Cbc, which checks the key and IV and picks
 * the AES variant by key length, and RunCbc, which makes the Nettle calls. A nullopt from any step
 * is passed straight up to the caller. No state is kept between calls.
 */
#include "foundation/storage/AESUtil.h"

#include <nettle/aes.h>
#include <nettle/cbc.h>

#include <algorithm>
#include <array>

#include "foundation/storage/Base64.h"
#include "foundation/storage/Utf8.h"

namespace PelPlugin::Security::AESUtil {
namespace {

// Runs CBC over whole blocks with the AES variant `Context`; `SetKey` and `Crypt` choose between
// enciphering and deciphering.
template <typename Context, void (*SetKey)(Context*, const std::uint8_t*),
          void (*Crypt)(const Context*, size_t, std::uint8_t*, const std::uint8_t*), bool kEncrypt>
void RunCbc(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
            std::span<const std::uint8_t> input, std::uint8_t* output) {
  Context context;
  // AES deciphering uses a different key schedule from enciphering, so SetKey, Crypt and kEncrypt
  // must all be of the same direction in each instantiation.
  SetKey(&context, key.data());
  // Nettle's CBC functions expect a cipher taking an untyped context. Crypt is a template
  // argument, so the lambda captures nothing and can convert to a plain function pointer.
  nettle_cipher_func* block = [](const void* ctx, size_t length, std::uint8_t* dst, const std::uint8_t* src) {
    Crypt(static_cast<const Context*>(ctx), length, dst, src);
  };
  // Nettle advances the IV in place; the caller's must stay as it is.
  std::array<std::uint8_t, AES_BLOCK_SIZE> chain;
  // The array holds exactly 16 bytes and the copy has no bound of its own; it relies on Cbc having
  // checked the IV size.
  std::copy(iv.begin(), iv.end(), chain.begin());
  if constexpr (kEncrypt) {
    cbc_encrypt(&context, block, AES_BLOCK_SIZE, chain.data(), input.size(), output, input.data());
  } else {
    cbc_decrypt(&context, block, AES_BLOCK_SIZE, chain.data(), input.size(), output, input.data());
  }
}

// Enciphers or deciphers `input`, a whole number of blocks; nullopt for a key or IV of the wrong size.
std::optional<Bytes> Cbc(bool encrypt, std::string_view keyText, std::string_view ivText,
                         std::span<const std::uint8_t> input) {
  const auto key = AsBytes(keyText);
  const auto iv = AsBytes(ivText);
  // Sizes count UTF-8 bytes, not characters: a key text of 15 ASCII letters and one "é" is 17
  // bytes and is refused.
  const bool keySizeKnown =
      key.size() == AES128_KEY_SIZE || key.size() == AES192_KEY_SIZE || key.size() == AES256_KEY_SIZE;
  if (!keySizeKnown || iv.size() != AES_BLOCK_SIZE) return std::nullopt;
  Bytes output(input.size());
  // Placed after the key check, so that a bad key or IV fails even for an empty message, while a
  // good one gives an empty result.
  if (input.empty()) return output;
  switch (key.size()) {
    case AES128_KEY_SIZE:
      encrypt
          ? RunCbc<aes128_ctx, aes128_set_encrypt_key, aes128_encrypt, true>(key, iv, input, output.data())
          : RunCbc<aes128_ctx, aes128_set_decrypt_key, aes128_decrypt, false>(key, iv, input, output.data());
      return output;
    case AES192_KEY_SIZE:
      encrypt
          ? RunCbc<aes192_ctx, aes192_set_encrypt_key, aes192_encrypt, true>(key, iv, input, output.data())
          : RunCbc<aes192_ctx, aes192_set_decrypt_key, aes192_decrypt, false>(key, iv, input, output.data());
      return output;
    case AES256_KEY_SIZE:
      encrypt
          ? RunCbc<aes256_ctx, aes256_set_encrypt_key, aes256_encrypt, true>(key, iv, input, output.data())
          : RunCbc<aes256_ctx, aes256_set_decrypt_key, aes256_decrypt, false>(key, iv, input, output.data());
      return output;
    default:
      return std::nullopt;
  }
}

// Zero padding: the last block is filled up with zero bytes; a whole number of blocks, including
// none at all, gets no padding.
std::optional<std::string> EncipherToBase64(std::span<const std::uint8_t> plain, std::string_view key,
                                            std::string_view iv) {
  Bytes padded(plain.begin(), plain.end());
  // Rounds up to a multiple of 16: 20 bytes give (20 + 15) / 16 * 16 = 32, 16 stay 16, and 0 stay
  // 0.
  padded.resize((plain.size() + AES_BLOCK_SIZE - 1) / AES_BLOCK_SIZE * AES_BLOCK_SIZE, 0);
  const auto cipher = Cbc(true, key, iv, padded);
  if (!cipher) return std::nullopt;
  return Base64::Encode(*cipher);
}

std::optional<Bytes> DecipherFromBase64(std::string_view base64, std::string_view key, std::string_view iv) {
  const auto cipher = Base64::Decode(base64);
  // Empty ciphertext passes this test, since 0 % 16 is 0, and deciphers to an empty message,
  // matching what enciphering an empty one produces.
  if (!cipher || cipher->size() % AES_BLOCK_SIZE != 0) return std::nullopt;
  auto plain = Cbc(false, key, iv, *cipher);
  if (!plain) return std::nullopt;
  // Searches from the back for the last non-zero byte. The base() of that reverse iterator points
  // just past it: for 41 42 00 00 it is index 2, so two bytes remain. If all bytes are zero, it is
  // the beginning and everything is erased.
  const auto end = std::find_if(plain->rbegin(), plain->rend(), [](std::uint8_t b) { return b != 0; });
  plain->erase(end.base(), plain->end());
  return plain;
}

}  // namespace

std::optional<std::string> Encrypt(std::string_view text, std::string_view key, std::string_view iv) {
  return EncipherToBase64(AsBytes(text), key, iv);
}

std::optional<std::string> Decrypt(std::string_view base64, std::string_view key, std::string_view iv) {
  const auto plain = DecipherFromBase64(base64, key, iv);
  // The check sees the message after its trailing zeros are gone, so the padding plays no part in
  // it.
  if (!plain || !IsValidUtf8(AsText(*plain))) return std::nullopt;
  return ToText(*plain);
}

std::optional<Bytes> Encrypt(std::span<const std::uint8_t> bytes, std::string_view key, std::string_view iv) {
  const auto base64 = EncipherToBase64(bytes, key, iv);
  if (!base64) return std::nullopt;
  return ToBytes(*base64);
}

std::optional<Bytes> Decrypt(std::span<const std::uint8_t> base64, std::string_view key,
                             std::string_view iv) {
  // Unlike the text form, this accepts any deciphered bytes, as binary data need not be UTF-8.
  return DecipherFromBase64(AsText(base64), key, iv);
}

std::optional<std::string> DefaultEncrypt(std::string_view text, const AESKey& keyAsset) {
  return Encrypt(text, keyAsset.key, keyAsset.iv);
}

std::optional<std::string> DefaultDecrypt(std::string_view base64, const AESKey& keyAsset) {
  return Decrypt(base64, keyAsset.key, keyAsset.iv);
}

std::optional<std::string> DefaultEncrypt(std::string_view text) {
  const auto keyAsset = AESKey::LoadDefault();
  if (!keyAsset) return std::nullopt;
  // Resolves to the overload taking a key asset, so this is no recursion.
  return DefaultEncrypt(text, *keyAsset);
}

std::optional<std::string> DefaultDecrypt(std::string_view base64) {
  const auto keyAsset = AESKey::LoadDefault();
  if (!keyAsset) return std::nullopt;
  return DefaultDecrypt(base64, *keyAsset);
}

}  // namespace PelPlugin::Security::AESUtil
