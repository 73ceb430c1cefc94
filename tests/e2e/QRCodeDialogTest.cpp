// A TV build shows web pages as QR codes: the dialog in the running game, its code read back from
// the picture on the screen, closed with its button.
#include <gtest/gtest.h>

#include "client/Client.h"
#include "client/native/NativeModule.h"
#include "client/native/QRCodeDialog.h"
#include "screens/ModMenu.h"
#include "tests/e2e/GameFixture.h"
#include "tests/support/QRDecode.h"

namespace bombclear::e2e {
namespace {

using PelPlugin::Client;
using PelPlugin::QRCodeDialog;

class QRCodeDialogTest : public GameFixture {};

TEST_F(QRCodeDialogTest, InTvModeAPageOpensAsACodeThePlayerCanScan) {
  ASSERT_TRUE(Client::IsInited());
  Client::Ins->Config->TVMode = true;
  const size_t pages = ModMenu::Ins->Pages().size();
  const std::string url = "https://example.com/feedback?game=bombclear&id=7";
  Client::Ins->Native->OpenNativeView(url);
  ASSERT_TRUE(QRCodeDialog::Ins);
  const auto& group = ModMenu::Ins->Pages().back().Groups.back();
  ASSERT_EQ(group->Items.size(), 2u);  // the dimmer and the dialog
  EXPECT_EQ(group->Items[1].Instance->GetComponent<QRCodeDialog>(), QRCodeDialog::Ins.get());

  const auto shot = dataDir / "qrcode.png";
  Play("wait 0.1\nscreenshot " + shot.string());
  EXPECT_EQ(support::DecodeQRCode(shot), url);

  Play("tap " + AtObject(*Find(QRCodeDialog::Ins.get(), "Panel/Close")) + "\nwait 0.1");
  EXPECT_FALSE(QRCodeDialog::Ins);
  EXPECT_EQ(ModMenu::Ins->Pages().size(), pages);
  EXPECT_EQ(ModMenu::Ins->Pages().back().Groups.size(), 1u);
}

}  // namespace
}  // namespace bombclear::e2e
