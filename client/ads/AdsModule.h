#pragma once

#include <functional>
#include <string>

#include "client/BaseModule.h"
#include "foundation/json/JObject.h"

namespace engine {
class Transform;
}

namespace PelPlugin {

class VeskAds;
class VeskAdInfo;

// The start and finish callbacks of an advertisement: the plug-in's answer as a JSON object, or an
// empty reference when it sent none.
using AdCallback = std::function<void(Data::Json::JObjectRef)>;

// Advertising (module 3): every request goes to the native plug-in with its placement name and
// callbacks; for native and floating ads the module works out where on the screen the ad goes from
// a layout rectangle. Placements the game uses: "" (banner; video readiness), "game_over"
// (interstitial), "game_resurrence" (rewarded video).
//
// For a rewarded video the finish answer's "Status" tells whether it was watched to the end: only
// the JSON boolean true grants the reward (IsRewarded).
class AdsModule final : public BaseModule {
 public:
  // Creates the house-ad client and asks it for the current house ad, calls `cb`, then asks the
  // plug-in to initialise its ad networks, so the modules after this one initialise before that call.
  void Init(std::function<void()> cb) override;
  void Ready() override {}
  void Destroy() override {}

  void ShowBanner(const std::string& placement);
  void HideBanner();
  void ShowInter(const std::string& placement, AdCallback start, AdCallback finish);
  bool IsVideoReady(const std::string& placement);
  void ShowVideo(const std::string& placement, AdCallback start, AdCallback finish);

  // Without a rectangle the error "[AdModule]:ShowNative Rect is NULL" (or ShowFloat) is logged and
  // the plug-in is not called.
  void ShowNative(const engine::Transform* rect, const std::string& placement);
  void HideNative();
  void ShowFloat(const engine::Transform* rect, const std::string& placement);
  void HideFloat();

  // The rectangle as fractions of the screen from its top-left corner: "left|top|width|height",
  // each a 32-bit float in the general format with at most 7 significant digits and '.' as the
  // decimal separator whatever the locale (the plug-ins read it so). The engine's canvases are all
  // screen overlays, so no camera takes part.
  static std::string GetCornerInfo(const engine::Transform& rect);

  // Whether a rewarded video's finish answer grants the reward: its "Status" is the boolean true.
  static bool IsRewarded(const Data::Json::JObjectRef& finish);

  // The publisher's house ads, shown only in TV builds. The client, made by Init.
  std::shared_ptr<PelPlugin::VeskAds> VeskAds;
  // The current house ad, or none.
  std::shared_ptr<PelPlugin::VeskAdInfo> VeskAdInfo() const;
  // Whether house ads may show now (the hiding window); it does not ask whether an ad was fetched.
  bool IsVeskAdReady() const;
  // In TV mode: the dialog with the current ad when it is not rewarded yet, else (with the busy
  // indicator) the ad fetched again, shown when that succeeds, or the toast and onReward(false).
  // Outside TV mode nothing happens and onReward is not called.
  void ShowVeskAd(std::function<void(bool)> onReward);
  // In TV mode the next ad is fetched; otherwise nothing.
  void CloseVeskAd();

 private:
  enum class Placed { Native, Float };
  static void ShowAt(Placed kind, const engine::Transform* rect, const std::string& placement);
};

}  // namespace PelPlugin
