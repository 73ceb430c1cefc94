/*
 * Forwards advertising requests to the client's native module and runs the house ads through their
 * own client and dialog. The native module is looked up afresh for each request; without one the
 * request is logged and dropped, so its callbacks are not called. Native and floating ads share
 * one path that turns a layout rectangle into screen fractions. House ads need Init to have made
 * their client, and showing or closing one also needs TV mode.
 */
#include "client/ads/AdsModule.h"

#include <charconv>

#include "client/Client.h"
#include "client/native/NativeModule.h"
#include "client/vesk/VeskAdDialog.h"
#include "client/vesk/VeskAds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "screens/CommonTip.h"
#include "screens/WaitTip.h"

namespace PelPlugin {
namespace {

NativeModule* Native(const char* operation) {
  NativeModule* native = Client::Ins ? Client::Ins->Native.get() : nullptr;
  if (native == nullptr) engine::Log::Error("[AdModule]:", operation, " without a client's native module");
  return native;
}

// The canvas the rectangle is drawn with: the nearest one above it (or on it).
const engine::Canvas* CanvasOf(const engine::Transform& rect) {
  // Starts at the rectangle's own object and goes up. A nested canvas yields its root canvas; null
  // is returned when no ancestor has a canvas.
  for (const engine::GameObject* o = &rect.gameObject(); o != nullptr; o = o->parent()) {
    if (const auto* canvas = o->GetComponent<engine::Canvas>()) return canvas->rootCanvas();
  }
  return nullptr;
}

std::string General7(float value) {
  char text[32];
  // to_chars writes no terminating zero, so the text ends at result.ptr. Seven significant digits
  // fit the buffer even with a sign and an exponent; 1/3 becomes 0.3333333.
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 7);
  return std::string(text, result.ptr);
}

bool TVMode() {
  return Client::Ins && Client::Ins->Config && Client::Ins->Config->TVMode;
}

}  // namespace

void AdsModule::Init(std::function<void()> cb) {
  // The member hides the class of the same name, hence the qualified type.
  VeskAds = std::make_shared<PelPlugin::VeskAds>();
  VeskAds->Init();
  cb();
  if (NativeModule* native = Native("Init")) native->InitAds();
}

void AdsModule::ShowBanner(const std::string& placement) {
  if (NativeModule* native = Native("ShowBanner")) native->ShowBannerAds(placement);
}

void AdsModule::HideBanner() {
  if (NativeModule* native = Native("HideBanner")) native->HideBannerAds();
}

void AdsModule::ShowInter(const std::string& placement, AdCallback start, AdCallback finish) {
  if (NativeModule* native = Native("ShowInter"))
    native->ShowInterAds(placement, std::move(start), std::move(finish));
}

bool AdsModule::IsVideoReady(const std::string& placement) {
  NativeModule* native = Native("IsVideoReady");
  return native != nullptr && native->IsVideoAdsReady(placement);
}

void AdsModule::ShowVideo(const std::string& placement, AdCallback start, AdCallback finish) {
  if (NativeModule* native = Native("ShowVideo"))
    native->ShowVideoAds(placement, std::move(start), std::move(finish));
}

void AdsModule::ShowNative(const engine::Transform* rect, const std::string& placement) {
  ShowAt(Placed::Native, rect, placement);
}

void AdsModule::ShowAt(Placed kind, const engine::Transform* rect, const std::string& placement) {
  const char* operation = kind == Placed::Native ? "ShowNative" : "ShowFloat";
  if (rect == nullptr) {
    engine::Log::Error("[AdModule]:", operation, " Rect is NULL");
    return;
  }
  NativeModule* native = Native(operation);
  if (native == nullptr) return;
  if (kind == Placed::Native) {
    native->ShowNativeAds(placement, GetCornerInfo(*rect));
  } else {
    native->ShowFloatAds(placement, GetCornerInfo(*rect));
  }
}

void AdsModule::HideNative() {
  if (NativeModule* native = Native("HideNative")) native->HideNativeAds();
}

void AdsModule::ShowFloat(const engine::Transform* rect, const std::string& placement) {
  ShowAt(Placed::Float, rect, placement);
}

void AdsModule::HideFloat() {
  if (NativeModule* native = Native("HideFloat")) native->HideFloatAds();
}

std::string AdsModule::GetCornerInfo(const engine::Transform& rect) {
  engine::Vector2 corners[4];
  rect.GetWorldCorners(corners);
  const engine::Canvas* canvas = CanvasOf(rect);
  const engine::Vector2 screen = engine::Screen::size();
  const auto viewport = [&](engine::Vector2 world) {
    // Without a canvas the world coordinates are taken to be pixels already.
    const engine::Vector2 pixels = canvas != nullptr ? canvas->WorldToScreen(world) : world;
    return engine::Vector2{pixels.x / screen.x, pixels.y / screen.y};
  };
  // Viewport y grows upwards while the result counts from the top, hence 1 - a.y and a.y - b.y. On
  // a screen of 1000 by 2000, pixel corners (250, 1500) and (750, 1000) give "0.25|0.25|0.5|0.25".
  const engine::Vector2 a = viewport(corners[1]);  // top-left
  const engine::Vector2 b = viewport(corners[3]);  // bottom-right
  return General7(a.x) + "|" + General7(1 - a.y) + "|" + General7(b.x - a.x) + "|" + General7(a.y - b.y);
}

bool AdsModule::IsRewarded(const Data::Json::JObjectRef& finish) {
  if (!finish) return false;
  return finish["Status"] == Data::Json::JToken::From(true);
}

std::shared_ptr<PelPlugin::VeskAdInfo> AdsModule::VeskAdInfo() const {
  return VeskAds ? VeskAds->AdInfo : nullptr;
}

bool AdsModule::IsVeskAdReady() const {
  // Without a house-ad client the answer is true; ShowVeskAd tests for the client itself.
  return VeskAds == nullptr || VeskAds->IsShow();
}

void AdsModule::ShowVeskAd(std::function<void(bool)> onReward) {
  if (!TVMode() || VeskAds == nullptr) return;
  if (const auto ad = VeskAds->AdInfo; ad && !ad->IsRewarded) {
    VeskAdDialog::Show(std::move(onReward));
    return;
  }
  bombclear::WaitTip::Show();
  // The callback may run after this call has returned, so it owns onReward. The busy indicator is
  // hidden on either outcome; once the dialog is shown, onReward is left to it.
  VeskAds->GetAd([onReward = std::move(onReward)](bool success, const std::shared_ptr<PelPlugin::VeskAdInfo>&,
                                                  const std::string& error) {
    bombclear::WaitTip::Hide();
    if (success) {
      VeskAdDialog::Show(onReward);
      return;
    }
    bombclear::CommonTip::Show(error);
    if (onReward) onReward(false);
  });
}

void AdsModule::CloseVeskAd() {
  // Passes no callback, so this fetch shows no dialog, toast or busy indicator from here.
  if (TVMode() && VeskAds) VeskAds->GetAd({});
}

}  // namespace PelPlugin
