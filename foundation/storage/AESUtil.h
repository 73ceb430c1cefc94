#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/storage/AESKey.h"
#include "foundation/storage/Bytes.h"

// AES in CBC mode with zero padding, carried as Base64 text. This is what the protected preferences
// store. `key` is text whose UTF-8 bytes are a 16, 24 or 32 byte key, `iv` text whose UTF-8 bytes
// are the 16 byte initialisation vector.
//
// Every operation returns nullopt instead of a result when it cannot be done: a key or IV of the
// wrong length, input that is not Base64, ciphertext that is not a whole number of blocks, or (text
// forms only) a deciphered message that is not UTF-8, which is what a wrong key almost always gives.
//
// Zero padding cannot be told from the message, so deciphering drops every trailing zero byte:
// a message that ends in NUL characters loses them.
namespace PelPlugin::Security::AESUtil {

// UTF-8 text in, Base64 text out.
std::optional<std::string> Encrypt(std::string_view text, std::string_view key, std::string_view iv);
// Base64 text in, UTF-8 text out.
std::optional<std::string> Decrypt(std::string_view base64, std::string_view key, std::string_view iv);

// Bytes in, the ASCII bytes of the Base64 text out.
std::optional<Bytes> Encrypt(std::span<const std::uint8_t> bytes, std::string_view key, std::string_view iv);
// The bytes of a Base64 text in, the deciphered bytes out.
std::optional<Bytes> Decrypt(std::span<const std::uint8_t> base64, std::string_view key, std::string_view iv);

// The same with the product's key asset (the one named AESKey::DEFAULT_NAME).
std::optional<std::string> DefaultEncrypt(std::string_view text, const AESKey& keyAsset);
std::optional<std::string> DefaultDecrypt(std::string_view base64, const AESKey& keyAsset);

// The same with the key asset loaded from the build settings on each call (nullopt without it).
std::optional<std::string> DefaultEncrypt(std::string_view text);
std::optional<std::string> DefaultDecrypt(std::string_view base64);

}  // namespace PelPlugin::Security::AESUtil
