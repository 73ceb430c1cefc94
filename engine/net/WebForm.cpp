/*
 * Builds the text of a form post: fields collect in a list, and Encode joins them in that order,
 * passing both halves of a pair through EncodeComponent.
 */
#include "engine/net/WebForm.h"

namespace engine {

void WebForm::AddField(std::string name, std::string value) {
  fields_.emplace_back(std::move(name), std::move(value));
}

void WebForm::AddField(std::string name, std::int64_t value) {
  fields_.emplace_back(std::move(name), std::to_string(value));
}

std::string WebForm::Encode() const {
  std::string body;
  for (const auto& [name, value] : fields_) {
    // A pair adds at least '=', so even after an empty name and value the body is no longer empty.
    if (!body.empty()) body += '&';
    body += EncodeComponent(name);
    body += '=';
    body += EncodeComponent(value);
  }
  return body;
}

std::string WebForm::EncodeComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                      (byte >= '0' && byte <= '9') || byte == '*' || byte == '-' || byte == '.' ||
                      byte == '_';
    if (kept) {
      out += c;
    } else if (byte == ' ') {
      out += '+';
    } else {
      out += '%';
      // High half first: byte 0xC3 gives index 12, 'C', then index 3, '3', so %C3.
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

}  // namespace engine
