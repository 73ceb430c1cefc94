#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/storage/Bytes.h"
#include "foundation/storage/DESKey.h"

// DES in CBC mode with PKCS#7 padding, carried as Base64 text. The packaged build configuration and
// the patch index are kept in this form. `key` and `iv` are 8 ASCII characters each.
//
// Every operation returns nullopt instead of a result when it cannot be done: a key or IV that is not
// 8 ASCII characters, a weak DES key, input that is not Base64, ciphertext that is empty or not a
// whole number of blocks, wrong padding (what a wrong key usually gives), or (text forms only) a
// deciphered message that is not UTF-8.
namespace PelPlugin::Security::DESUtil {

// UTF-8 text in, Base64 text out.
std::optional<std::string> Encrypt(std::string_view text, std::string_view key, std::string_view iv);
// Base64 text in, UTF-8 text out.
std::optional<std::string> Decrypt(std::string_view base64, std::string_view key, std::string_view iv);

// Bytes in, the ASCII bytes of the Base64 text out.
std::optional<Bytes> Encrypt(std::span<const std::uint8_t> bytes, std::string_view key, std::string_view iv);
// The bytes of a Base64 text in, the deciphered bytes out.
std::optional<Bytes> Decrypt(std::span<const std::uint8_t> base64, std::string_view key, std::string_view iv);

// The same with the product's key asset (the one named DESKey::DEFAULT_NAME).
std::optional<std::string> DefaultEncrypt(std::string_view text, const DESKey& keyAsset);
std::optional<std::string> DefaultDecrypt(std::string_view base64, const DESKey& keyAsset);
std::optional<Bytes> DefaultEncrypt(std::span<const std::uint8_t> bytes, const DESKey& keyAsset);
std::optional<Bytes> DefaultDecrypt(std::span<const std::uint8_t> base64, const DESKey& keyAsset);

// The same with the key asset loaded from the build settings on each call (nullopt without it).
std::optional<std::string> DefaultEncrypt(std::string_view text);
std::optional<std::string> DefaultDecrypt(std::string_view base64);
std::optional<Bytes> DefaultEncrypt(std::span<const std::uint8_t> bytes);
std::optional<Bytes> DefaultDecrypt(std::span<const std::uint8_t> base64);

}  // namespace PelPlugin::Security::DESUtil
