#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "client/vesk/VeskAdInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/RawImage.h"
#include "screens/ui/SingleUiBehaviour.h"
#include "screens/ui/UIGroup.h"

namespace PelPlugin {

// The house-ad dialog of TV builds: the ad's picture, a QR code of its address with a caption for
// its kind, and the reward button. The close button shows 3 seconds after the dialog. A claimed
// reward closes it; closing it fetches the next ad.
class VeskAdDialog final : public PelUI::SingleUiBehaviour<VeskAdDialog> {
 public:
  static constexpr std::string_view ITEM_NAME = "UI/VeskAdDialog";
  static constexpr std::string_view BACKGROUND = "UI/AlphaBGBlock";
  static constexpr float BACK_DELAY = 3;
  static inline std::shared_ptr<PelUI::UIGroup> uiGroup;

  engine::Ref<engine::RawImage> img;
  engine::Ref<engine::RawImage> QRCode;
  engine::Ref<engine::GameObject> btnBack;
  engine::Ref<engine::GameObject> goInstall;
  engine::Ref<engine::GameObject> goView;

  std::shared_ptr<VeskAdInfo> info;
  std::function<void(bool)> onReward;

  // Opens the dialog with the advertising module's current ad; nothing without one.
  static void Show(std::function<void(bool)> onReward);

  void OnUIShow(const PelUI::UIArgs& args) override;
  void OnUIClose() override;

  // The reward button.
  void GetReward();
  // The close button.
  void OnCloseClick();
  void ShowBackBtn();

  static void Register();

 protected:
  void OnDestroy() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void Close();
  engine::SequencePtr backTimer_;
};

}  // namespace PelPlugin
