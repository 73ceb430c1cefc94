/*
 * Decodes a QR code image by running zbarimg and collecting its output, with empty text when
 * nothing was decoded or the tool could not run. A second helper adds the white margin that
 * readers need around a bare code.
 */
#include "tests/support/QRDecode.h"

#include <cstdio>
#include <memory>

namespace support {

std::string DecodeQRCode(const std::filesystem::path& png) {
  const std::string command =
      "zbarimg --quiet --raw -Sdisable -Sqrcode.enable '" + png.string() + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  char buffer[512];
  while (pipe && fgets(buffer, sizeof buffer, pipe.get()) != nullptr) out += buffer;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

std::shared_ptr<engine::Texture2D> WithQuietZone(const engine::Texture2D& code, int pixelsPerModule) {
  // Four modules on each side: at 8 pixels per module the border is 32, so a 200 pixel wide code
  // becomes 264.
  const int border = 4 * pixelsPerModule;
  auto framed = std::make_shared<engine::Texture2D>(code.width() + 2 * border, code.height() + 2 * border);
  for (int y = 0; y < framed->height(); ++y) {
    for (int x = 0; x < framed->width(); ++x) {
      const bool inside =
          x >= border && y >= border && x < border + code.width() && y < border + code.height();
      framed->SetPixel(x, y, inside ? code.GetPixel(x - border, y - border) : engine::Color::white());
    }
  }
  return framed;
}

}  // namespace support
