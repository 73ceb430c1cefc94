/*
 * Computes MD5 digests with nettle and writes them as hexadecimal text. The byte and file forms
 * each feed a context of their own and finish in HexDigest; the text form only views its
 * characters as bytes.
 */
#include "foundation/storage/MD5Util.h"

#include <nettle/base16.h>
#include <nettle/md5.h>

#include <algorithm>
#include <array>
#include <fstream>

#include "foundation/storage/Bytes.h"

namespace PelPlugin::Security::MD5Util {
namespace {

std::string HexDigest(md5_ctx& context) {
  std::array<std::uint8_t, MD5_DIGEST_SIZE> digest;
  md5_digest(&context, digest.size(), digest.data());
  // Two digits per byte: the 16-byte digest gives 32 characters.
  std::string hex(BASE16_ENCODE_LENGTH(digest.size()), '\0');
  base16_encode_update(hex.data(), digest.size(), digest.data());  // lower-case digits
  return hex;
}

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string GetMD5(std::string_view text) {
  return GetMD5(AsBytes(text));
}

std::string GetMD5(std::span<const std::uint8_t> bytes) {
  md5_ctx context;
  md5_init(&context);
  md5_update(&context, bytes.size(), bytes.data());
  return HexDigest(context);
}

std::optional<std::string> GetMD5ForFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  md5_ctx context;
  md5_init(&context);
  // Patch files can be large; read them in pieces rather than whole.
  std::array<char, 64 * 1024> buffer;
  while (file) {
    file.read(buffer.data(), buffer.size());
    // The last piece is usually short, so gcount, not the buffer size, says how much to hash; an
    // empty file adds zero bytes.
    const auto count = static_cast<std::size_t>(file.gcount());
    md5_update(&context, count, reinterpret_cast<const std::uint8_t*>(buffer.data()));
  }
  // Reaching the end of the file leaves bad() clear; a read error sets it.
  if (file.bad()) return std::nullopt;
  return HexDigest(context);
}

bool EqualIgnoreCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

}  // namespace PelPlugin::Security::MD5Util
