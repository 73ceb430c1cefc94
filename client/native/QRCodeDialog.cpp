/*
 * Puts a web address on screen as a QR code. The static Show only asks the main screen stack for
 * an overlay and passes the address along as its argument; the dialog instance reads it in
 * OnUIShow and fills its image.
 */
#include "client/native/QRCodeDialog.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/CloneRemap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystemActions.h"
#include "foundation/qrcode/QRCodeImage.h"
#include "screens/ModMenu.h"

namespace PelPlugin {

void QRCodeDialog::Show(const std::string& url) {
  if (!bombclear::ModMenu::Ins) {
    engine::Log::Error("[QRCodeDialog] no main screen stack to show ", url, " on");
    return;
  }
  bombclear::ModMenu::Ins->Overlay({std::string(BACKGROUND), std::string(ITEM_NAME)}, {url});
}

void QRCodeDialog::OnUIShow(const PelUI::UIArgs& args) {
  SingleUiBehaviour::OnUIShow(args);
  const std::optional<std::string> url =
      args.empty() ? std::nullopt : PelUI::detail::TakeArg<std::string>(args[0]);
  if (!url) {
    engine::Log::Error("[QRCodeDialog] shown without an address");
    return;
  }
  // The image reference comes from the template field and may be unset, in which case the dialog
  // appears without a code.
  if (imgQRCode) imgQRCode->SetTexture(QRCode::Encode(*url, 20));
}

void QRCodeDialog::OnCloseClick() {
  if (bombclear::ModMenu::Ins) bombclear::ModMenu::Ins->Back();
}

// A cloned dialog has to draw into its own image, so the reference is translated through the clone
// map.
void QRCodeDialog::RemapReferences(const engine::CloneMap& map) {
  imgQRCode = engine::Remap(imgQRCode, map);
}

void QRCodeDialog::Register() {
  engine::ComponentRegistry::Register<QRCodeDialog>(
      "QRCodeDialog", [](QRCodeDialog& dialog, engine::TemplateFields& f) {
        f.Reference("imgQRCode", [&dialog](engine::GameObject* o) {
          dialog.imgQRCode = o->GetComponent<engine::RawImage>();
        });
      });
  engine::UIActions::Register<QRCodeDialog>("QRCodeDialog", "OnCloseClick", &QRCodeDialog::OnCloseClick);
}

}  // namespace PelPlugin
