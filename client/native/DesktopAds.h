#pragma once

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace PelPlugin {

class DesktopPlugin;

// The desktop plug-in's advertisements: simulated, drawn by the engine on a canvas of their own
// above the game, and never loaded from anywhere.
// - banner: a strip across the bottom of the game area;
// - interstitial: a full-screen card whose close control appears after a short countdown;
// - rewarded video: a full-screen player with a progress bar; its finish answer has "Status" true
//   only when it ran to the end, false when it was closed early;
// - native and floating ads: labelled panels at the rectangle the corners text gives.
// Countdowns and progress run on unscaled time: the game freezes its time while an ad plays.
// An interstitial or video covers the game and holds the keyboard while it shows, so no key
// reaches the game under it; Escape is its close control's key.
//
// Settings ("DesktopPlugin" of the build settings): "VideoReady" (default true),
// "VideoSeconds" (5), "InterstitialCloseSeconds" (3).
class DesktopAds {
 public:
  enum class Panel { Native, Float };

  explicit DesktopAds(DesktopPlugin& plugin) : plugin_(plugin) {}
  // Takes its advertisements off the screen; an advertisement showing answers nothing more.
  ~DesktopAds();
  DesktopAds(const DesktopAds&) = delete;
  DesktopAds& operator=(const DesktopAds&) = delete;

  void Init();
  void ShowBanner(const std::string& placement);
  void HideBanner();
  void ShowInterstitial(const std::string& placement, int32_t startId, int32_t finishId);
  bool IsVideoReady(const std::string& placement) const;
  void ShowVideo(const std::string& placement, int32_t startId, int32_t finishId);
  // `corners`: "left|top|width|height" as fractions of the screen from its top-left corner.
  void ShowPanel(Panel panel, const std::string& placement, const std::string& corners);
  void HidePanel(Panel panel);
  // Takes a showing interstitial or video off the screen without answering: its callbacks
  // belonged to a client that is gone.
  void Abandon();

 private:
  enum class Overlay { Interstitial, Video };
  engine::GameObject& Layer();
  void ShowOverlay(Overlay kind, const std::string& placement, int32_t startId, int32_t finishId);

  DesktopPlugin& plugin_;
  engine::Ref<engine::GameObject> layer_;
  engine::Ref<engine::GameObject> banner_;
  engine::Ref<engine::GameObject> overlay_;
  engine::Ref<engine::GameObject> panels_[2];
};

}  // namespace PelPlugin
