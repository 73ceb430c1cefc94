#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace PelPlugin::Update {

// A finished read of a packaged, updated or cached file or of a web address: its content and the
// error text, which is empty when the read succeeded. Callers check the error before the text.
struct AssetRead {
  std::string url;    // the address that was read
  std::string text;   // the content as read (no character set conversion)
  std::string error;  // empty on success

  bool ok() const { return error.empty(); }
  std::span<const uint8_t> bytes() const {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
  }
};

}  // namespace PelPlugin::Update
