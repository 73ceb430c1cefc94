// QR codes of addresses, read back by a real decoder (zbarimg).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/native/QRCodeDialog.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "foundation/qrcode/QRCodeImage.h"
#include "tests/client/ClientFixture.h"
#include "tests/support/QRDecode.h"

namespace PelPlugin::test {
namespace {

using engine::Color;
using engine::Texture2D;

// What zbarimg reads in the picture, or "" when it finds no code.
std::string Decode(const Texture2D& image, const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / "code.png";
  if (!image.SavePng(file)) return "save failed";
  return support::DecodeQRCode(file);
}

bool IsBlack(Color c) {
  return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 1;
}
bool IsWhite(Color c) {
  return c == Color::white();
}

class QRCodeTest : public ClientFixture {};

TEST_F(QRCodeTest, AddressesDecodeBackToThemselves) {
  for (const std::string url :
       {"https://example.com/", "https://pay.example.org/order?id=42&user=a%20b",
        "http://127.0.0.1:8080/ucenter/reset?lang=zh&token=ZXhhbXBsZQ==", "https://例え.jp/ページ"}) {
    const auto code = QRCode::Encode(url, 20);
    ASSERT_NE(code, nullptr) << url;
    EXPECT_EQ(Decode(*support::WithQuietZone(*code, 20), dataDir.Path()), url);
  }
}

TEST_F(QRCodeTest, TheImageIsTheModuleMatrixAloneTwentyPixelsAModule) {
  const auto code = QRCode::Encode("https://example.com/", 20);
  ASSERT_NE(code, nullptr);
  // A version 1 or 2 symbol: 21 or 25 modules a side.
  EXPECT_EQ(code->width(), code->height());
  EXPECT_EQ(code->width() % 20, 0);
  const int modules = code->width() / 20;
  EXPECT_TRUE(modules == 21 || modules == 25) << modules;
  // No quiet zone: the finder patterns' dark outer rings reach the image's corners.
  for (auto [x, y] : {std::pair{0, 0}, {code->width() - 1, 0}, {0, code->height() - 1}, {19, 19}, {139, 0}}) {
    EXPECT_TRUE(IsBlack(code->GetPixel(x, y))) << x << "," << y;
  }
  // Inside the dark ring of seven modules a light ring, a dark 3 × 3 centre, and a light
  // separator after the seventh module.
  EXPECT_TRUE(IsWhite(code->GetPixel(20, 20)));
  EXPECT_TRUE(IsWhite(code->GetPixel(100, 20)));
  EXPECT_TRUE(IsBlack(code->GetPixel(40, 40)));
  EXPECT_TRUE(IsWhite(code->GetPixel(140, 0)));
  // Every module is a whole 20 × 20 square of one colour.
  for (int my = 0; my < modules; ++my) {
    for (int mx = 0; mx < modules; ++mx) {
      const Color first = code->GetPixel(mx * 20, my * 20);
      ASSERT_TRUE(IsBlack(first) || IsWhite(first));
      ASSERT_EQ(code->GetPixel(mx * 20 + 19, my * 20 + 19), first) << mx << "," << my;
      ASSERT_EQ(code->GetPixel(mx * 20 + 7, my * 20 + 13), first) << mx << "," << my;
    }
  }
}

TEST_F(QRCodeTest, LevelLHoldsTheMostData) {
  // 2953 bytes fit at level L in version 40, and no more.
  EXPECT_NE(QRCode::Encode(std::string(2953, 'a'), 1), nullptr);
  EXPECT_EQ(QRCode::Encode(std::string(2954, 'a'), 1), nullptr);
}

// The dialog shows the address it is given as a code of 20 pixels a module that reads back.
TEST_F(QRCodeTest, TheDialogShowsItsAddressTwentyPixelsAModule) {
  engine::GameObject* object = engine::GameObject::Create("QRCodeDialog");
  auto* dialog = object->AddComponent<QRCodeDialog>();
  dialog->imgQRCode = engine::GameObject::Create("Code", object)->AddComponent<engine::RawImage>();
  const std::string url = "https://ab.cd/";  // 14 bytes: version 1 at level L, 21 modules
  dialog->OnUIShow({url});
  const auto& code = dialog->imgQRCode->texture();
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->width(), 21 * 20);
  EXPECT_EQ(code->height(), 21 * 20);
  EXPECT_EQ(Decode(*support::WithQuietZone(*code, 20), dataDir.Path()), url);
}

}  // namespace
}  // namespace PelPlugin::test
