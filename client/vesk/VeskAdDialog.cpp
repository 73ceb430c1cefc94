/*
 * Shows the current house ad over the main screen, claims its reward and closes again. Show puts
 * the dialog on the ModMenu stack and passes the reward callback as a UI argument; OnUIShow takes
 * it back out, binds the ad and starts the picture load and the close-button timer. Both of these
 * and the reward request finish later, so their callbacks hold an engine::Ref and test it before
 * touching the dialog. The static uiGroup links Show to Close.
 */
#include "client/vesk/VeskAdDialog.h"

#include "client/Client.h"
#include "client/ads/AdsModule.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/CloneRemap.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystemActions.h"
#include "foundation/localization/LocalizedUtil.h"
#include "screens/CommonTip.h"
#include "screens/ModMenu.h"

namespace PelPlugin {
namespace {

AdsModule* Ads() {
  return Client::Ins ? Client::Ins->Ads.get() : nullptr;
}

}  // namespace

// When there is no ad or no screen stack, this returns without calling onReward.
void VeskAdDialog::Show(std::function<void(bool)> onReward) {
  AdsModule* ads = Ads();
  if (ads == nullptr || !ads->VeskAdInfo()) return;
  if (!bombclear::ModMenu::Ins) {
    engine::Log::Error("[AdModule] no main screen stack to show the house ad on");
    return;
  }
  uiGroup = bombclear::ModMenu::Ins->Overlay({std::string(BACKGROUND), std::string(ITEM_NAME)}, {onReward});
}

void VeskAdDialog::OnUIShow(const PelUI::UIArgs& args) {
  SingleUiBehaviour::OnUIShow(args);
  if (!args.empty()) {
    if (auto cb = PelUI::detail::TakeArg<std::function<void(bool)>>(args[0])) onReward = std::move(*cb);
  }
  AdsModule* ads = Ads();
  info = ads != nullptr ? ads->VeskAdInfo() : nullptr;
  if (info) {
    // The load may call back at once, when the picture is already there, or after the dialog has
    // moved on to another ad. So info is set beforehand, and the callback drops a picture whose ad
    // is no longer the one shown.
    engine::Ref<VeskAdDialog> self(this);
    std::shared_ptr<VeskAdInfo> shown = info;
    info->LoadADTextureAysnc([self, shown] {
      if (!self || self->info != shown) return;
      if (self->img) self->img->SetTexture(shown->ADTexture);
      if (self->QRCode) self->QRCode->SetTexture(shown->QRCodeTexture);
    });
  }
  // With no ad, or one of another kind, both captions stay hidden.
  const bool install = info && info->ADType == VeskAdType::Install;
  const bool view = info && info->ADType == VeskAdType::View;
  if (goInstall) goInstall->SetActive(install);
  if (goView) goView->SetActive(view);
  if (btnBack) btnBack->SetActive(false);
  engine::Ref<VeskAdDialog> self(this);
  backTimer_ = engine::Tweens::NewSequence();
  backTimer_->AppendInterval(BACK_DELAY).AppendCallback([self] {
    if (self) self->ShowBackBtn();
  });
  backTimer_->SetUpdate(true);
}

void VeskAdDialog::ShowBackBtn() {
  if (btnBack) btnBack->SetActive(true);
}

void VeskAdDialog::OnUIClose() {
  SingleUiBehaviour::OnUIClose();
  if (AdsModule* ads = Ads()) ads->CloseVeskAd();
}

void VeskAdDialog::GetReward() {
  if (!info) return;
  if (info->IsRewarded) {
    bombclear::CommonTip::Show(LocalizedUtil::T("VeskAdDialog_Reward_Claimed"));
    return;
  }
  // The callback is copied out first because Close may destroy the dialog, and it runs after the
  // closing. A refused reward leaves the dialog open and still reports false; if the dialog is
  // gone by then, nobody is called.
  engine::Ref<VeskAdDialog> self(this);
  info->GetReward([self](bool reward) {
    std::function<void(bool)> cb = self ? self->onReward : nullptr;
    if (self && reward) self->Close();
    if (cb) cb(reward);
  });
}

void VeskAdDialog::OnCloseClick() {
  Close();
}

void VeskAdDialog::Close() {
  if (!bombclear::ModMenu::Ins) return;
  // The local copy keeps the group alive through both calls. If a new Show stores another group
  // meanwhile, the comparison below leaves that one in place.
  const std::shared_ptr<PelUI::UIGroup> group = uiGroup;
  if (group) bombclear::ModMenu::Ins->BackTo(group);
  bombclear::ModMenu::Ins->Back();
  if (uiGroup == group) uiGroup = nullptr;
}

void VeskAdDialog::OnDestroy() {
  // The timer is stopped before the base class tears down, so no callback stays pending for a
  // destroyed dialog.
  if (backTimer_) backTimer_->Kill();
  backTimer_ = nullptr;
  SingleUiBehaviour::OnDestroy();
}

// Covers the same five references that Register binds; a new reference field needs a line in both
// places.
void VeskAdDialog::RemapReferences(const engine::CloneMap& map) {
  img = engine::Remap(img, map);
  QRCode = engine::Remap(QRCode, map);
  btnBack = engine::Remap(btnBack, map);
  goInstall = engine::Remap(goInstall, map);
  goView = engine::Remap(goView, map);
}

// The strings are the names by which templates find the fields and button actions, so renaming a
// member here does not rename it there. The image fields hold the RawImage component found on the
// referenced object, the others the object itself.
void VeskAdDialog::Register() {
  engine::ComponentRegistry::Register<VeskAdDialog>(
      "VeskAdDialog", [](VeskAdDialog& dialog, engine::TemplateFields& f) {
        const auto raw = [&f](const char* name, engine::Ref<engine::RawImage>& field) {
          f.Reference(name, [&field](engine::GameObject* o) { field = o->GetComponent<engine::RawImage>(); });
        };
        const auto object = [&f](const char* name, engine::Ref<engine::GameObject>& field) {
          f.Reference(name, [&field](engine::GameObject* o) { field = engine::Ref<engine::GameObject>(o); });
        };
        raw("img", dialog.img);
        raw("QRCode", dialog.QRCode);
        object("btnBack", dialog.btnBack);
        object("goInstall", dialog.goInstall);
        object("goView", dialog.goView);
      });
  engine::UIActions::Register<VeskAdDialog>("VeskAdDialog", "GetReward", &VeskAdDialog::GetReward);
  engine::UIActions::Register<VeskAdDialog>("VeskAdDialog", "OnCloseClick", &VeskAdDialog::OnCloseClick);
}

}  // namespace PelPlugin
