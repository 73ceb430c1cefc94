#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/RawImage.h"
#include "screens/ui/SingleUiBehaviour.h"

namespace PelPlugin {

// A dialog showing a web address as a QR code, for TV builds, where the player scans it with a
// phone instead of opening it. Shown over the main stack with its dimmer "UI/AlphaBg"; closed by
// its close button.
class QRCodeDialog final : public PelUI::SingleUiBehaviour<QRCodeDialog> {
 public:
  static constexpr std::string_view ITEM_NAME = "UI/QRCodeDialog";
  static constexpr std::string_view BACKGROUND = "UI/AlphaBg";

  engine::Ref<engine::RawImage> imgQRCode;

  // Opens the dialog for `url` as an overlay of the main stack (an error is logged without one).
  static void Show(const std::string& url);

  // Show argument: the address.
  void OnUIShow(const PelUI::UIArgs& args) override;
  // The close button: takes the dialog (and its dimmer) off the stack.
  void OnCloseClick();

  // Registers the component for templates ("QRCodeDialog", field "imgQRCode") and its action.
  static void Register();

 protected:
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace PelPlugin
