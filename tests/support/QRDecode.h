#pragma once

#include <filesystem>
#include <string>

namespace support {

// The text of the QR code in the picture file, read by a real decoder (zbarimg of zbar-tools), or
// "" when it finds none.
std::string DecodeQRCode(const std::filesystem::path& png);

}  // namespace support
