#pragma once

#include <functional>
#include <string>

#include "client/BaseModule.h"
#include "foundation/json/JObject.h"

namespace engine {
class Transform;
}

namespace PelPlugin {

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
  // Calls `cb` first, then asks the plug-in to initialise its ad networks, so the modules after
  // this one initialise before that call.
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

 private:
  enum class Placed { Native, Float };
  static void ShowAt(Placed kind, const engine::Transform* rect, const std::string& placement);
};

}  // namespace PelPlugin
