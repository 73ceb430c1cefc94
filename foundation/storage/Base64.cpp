#include "foundation/storage/Base64.h"

#include <nettle/base64.h>

namespace PelPlugin::Security::Base64 {

std::string Encode(std::span<const std::uint8_t> bytes) {
  std::string text(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  base64_encode_raw(text.data(), bytes.size(), bytes.data());
  return text;
}

std::optional<Bytes> Decode(std::string_view text) {
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  Bytes bytes(BASE64_DECODE_LENGTH(text.size()));
  size_t length = 0;
  // The final check is what rejects input that stops in the middle of a group.
  if (!base64_decode_update(&ctx, &length, bytes.data(), text.size(), text.data()) ||
      !base64_decode_final(&ctx)) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

}  // namespace PelPlugin::Security::Base64
