#pragma once

#include <memory>
#include <string_view>

namespace engine {
class Texture2D;
}

namespace PelPlugin::QRCode {

// A QR code (ISO/IEC 18004) of `text` encoded as bytes (UTF-8, no byte-order mark) at error
// correction level L, drawn as its module matrix alone, with no quiet zone around it:
// `pixelsPerModule` pixels a module each way, dark modules black, light ones white. Null when the
// text does not fit in a QR code.
std::shared_ptr<engine::Texture2D> Encode(std::string_view text, int pixelsPerModule = 20);

}  // namespace PelPlugin::QRCode
