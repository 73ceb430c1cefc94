#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Texture2D.h"

namespace support {

// The text of the QR code in the picture file, read by a real decoder (zbarimg of zbar-tools), or
// "" when it finds none.
std::string DecodeQRCode(const std::filesystem::path& png);

// The code's image with a white border of four modules around it, as a scanner needs and as a
// dialog's white panel gives it on screen.
std::shared_ptr<engine::Texture2D> WithQuietZone(const engine::Texture2D& code, int pixelsPerModule);

}  // namespace support
