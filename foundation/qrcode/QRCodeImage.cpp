/*
 * Draws a text as a QR code texture: libqrencode works out the module matrix, and each module is
 * then blown up to a square of opaque pixels.
 */
#include "foundation/qrcode/QRCodeImage.h"

#include <qrencode.h>

#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace PelPlugin::QRCode {

std::shared_ptr<engine::Texture2D> Encode(std::string_view text, int pixelsPerModule) {
  const std::string data(text);
  // Version 0 lets the library pick the smallest symbol that fits, so the image side varies with
  // the text length.
  QRcode* code = QRcode_encodeData(static_cast<int>(data.size()),
                                   reinterpret_cast<const unsigned char*>(data.data()), 0, QR_ECLEVEL_L);
  if (code == nullptr) {
    engine::Log::Error("QR code: \"", data.substr(0, 80), "\" cannot be encoded");
    return nullptr;
  }
  const int modules = code->width;
  const int side = modules * pixelsPerModule;
  auto image = std::make_shared<engine::Texture2D>(side, side);
  uint8_t* pixels = image->mutablePixels();
  for (int y = 0; y < side; ++y) {
    // Integer division repeats each module: at 20 pixels a module, rows 40 to 59 all read matrix
    // row 2.
    const unsigned char* row = code->data + static_cast<ptrdiff_t>(y / pixelsPerModule) * modules;
    for (int x = 0; x < side; ++x) {
      // Bit 0 of each module byte: dark.
      const uint8_t value = (row[x / pixelsPerModule] & 1) != 0 ? 0 : 255;
      uint8_t* p = pixels + (static_cast<ptrdiff_t>(y) * side + x) * 4;
      p[0] = p[1] = p[2] = value;
      p[3] = 255;
    }
  }
  image->MarkChanged();
  QRcode_free(code);
  return image;
}

}  // namespace PelPlugin::QRCode
