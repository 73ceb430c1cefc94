/*
 * Builds each advertisement as a tree of widgets under one shared layer and keeps a reference to
 * its root for taking it down. Interstitials and videos go through ShowOverlay, which gives the
 * finish id to an AdOverlay component; that component runs itself frame by frame and answers
 * through the plug-in when it closes. The start answer is queued as soon as the overlay is built.
 * Banners and panels answer nothing and stay until they are hidden or the layer goes.
 */
#include "client/native/DesktopAds.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "client/native/DesktopPlugin.h"
#include "client/native/DesktopWidgets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "foundation/storage/BuildSettings.h"

namespace PelPlugin {

using DesktopWidgets::Box;
using DesktopWidgets::Label;
using DesktopWidgets::Picture;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

constexpr Color kInk{0.12f, 0.14f, 0.19f, 1};
constexpr Color kGold{1.0f, 0.76f, 0.16f, 1};
constexpr Color kMuted{0.45f, 0.49f, 0.56f, 1};
constexpr Color kPanel{0.04f, 0.45f, 0.47f, 1};  // native and floating ads: solid teal

std::string PlacementText(const std::string& placement) {
  return placement.empty() ? "placement: (default)" : "placement: " + placement;
}

std::string StatusAnswer(bool status) {
  return status ? R"({"Status":true})" : R"({"Status":false})";
}

// The full-screen advertisement: counts down (interstitial) or plays (video) on unscaled time and
// answers its finish callback once, when it closes.
class AdOverlay final : public engine::ComponentOf<AdOverlay> {
 public:
  bool video = false;
  float seconds = 3;  // until the close control shows (interstitial), or the video's length
  // The default is negative, and DesktopPlugin::Answer drops negative ids, so an overlay without
  // an id answers nobody.
  int32_t finishId = -1;
  // Not owned. ~DesktopAds and Abandon set it to null, after which Finish still closes the overlay
  // but sends nothing.
  DesktopPlugin* plugin = nullptr;
  engine::Ref<engine::Text> countdown;
  engine::Ref<GameObject> closeButton;
  engine::Ref<engine::Transform> progress;

  // An interstitial counts as finished whenever it is closed. A video counts only when its time
  // has run out: closed 3.2 seconds into 5, it answers false.
  void Close() { Finish(video ? elapsed_ >= seconds : true); }

 protected:
  // The advertisement covers the game: keys and touches reach it, not the game under it, until it
  // is gone.
  void Awake() override { engine::Input::HoldInput(this); }

  void Update() override {
    // Escape (a phone's back key) is the close control's key, and works when the control shows.
    if (engine::Input::GetKeyDown(engine::Key::Escape, this) && closeButton && closeButton->activeSelf()) {
      Close();
      return;
    }
    elapsed_ += engine::Time::unscaledDeltaTime();
    // Held at zero so the countdown never goes negative. The texts round up: 1.8 seconds left
    // reads as 2, and 0 is reached only at the end.
    const float left = std::max(0.0f, seconds - elapsed_);
    if (video) {
      // The right anchor is the share of the time played: 2 of 5 seconds puts it at 0.4 of the
      // track. The cap keeps a long last frame from drawing past the end.
      if (progress) progress->SetAnchors({0, 0}, {std::min(1.0f, elapsed_ / seconds), 1});
      if (countdown)
        countdown->SetText("Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s");
      if (elapsed_ >= seconds) Finish(true);
    } else {
      if (countdown) {
        countdown->SetText(left > 0 ? "Close in " + std::to_string(static_cast<int>(std::ceil(left))) : "");
      }
      // Only an interstitial gets here with the control still hidden; the activeSelf test makes
      // this a single switch.
      if (left <= 0 && closeButton && !closeButton->activeSelf()) closeButton->SetActive(true);
    }
  }
  void OnDestroy() override {
    // Gone some other way (a reset of everything): the caller still hears the end.
    if (!answered_) Finish(false);
    engine::Input::ReleaseInput(this);
  }

 private:
  void Finish(bool watched) {
    if (answered_) return;
    // Set before anything else happens, because destroying the object leads to OnDestroy, which
    // would otherwise answer a second time.
    answered_ = true;
    if (plugin != nullptr) plugin->Answer(finishId, StatusAnswer(watched));
    GameObject::Destroy(&gameObject());
  }
  float elapsed_ = 0;
  bool answered_ = false;
};

// Reads exactly four finite numbers separated by bars, each field used up to its last character.
// "0.1|0.2|0.5|0.3" passes; a missing or empty field, a space or a fifth field fails. On failure
// `out` may already hold the first numbers, so callers must not use it.
bool ParseCorners(const std::string& text, float out[4]) {
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    // The last field runs to the end of the text, so a further bar ends up inside it and fails the
    // `ptr` test below.
    const size_t bar = i < 3 ? text.find('|', start) : text.size();
    if (bar == std::string::npos) return false;
    const char* first = text.data() + start;
    const char* last = text.data() + bar;
    const auto result = std::from_chars(first, last, out[i]);
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(out[i])) return false;
    start = bar + 1;
  }
  return true;
}

}  // namespace

DesktopAds::~DesktopAds() {
  // The pointer is cleared before the layer is destroyed: OnDestroy would otherwise call Answer on
  // a plug-in that is itself being destroyed.
  if (overlay_) {
    if (auto* overlay = overlay_->GetComponent<AdOverlay>()) overlay->plugin = nullptr;
  }
  if (layer_) GameObject::DestroyImmediate(layer_.get());
}

void DesktopAds::Abandon() {
  if (!overlay_) return;
  if (auto* overlay = overlay_->GetComponent<AdOverlay>()) overlay->plugin = nullptr;
  GameObject::Destroy(overlay_.get());
  // Forgotten at once, so the next client's advertisement need not wait until the old object is
  // really gone.
  overlay_.reset();
}

void DesktopAds::Init() {
  engine::Log::Info("[DesktopPlugin] simulated advertisements: video ",
                    IsVideoReady("") ? "ready" : "not ready");
}

GameObject& DesktopAds::Layer() {
  if (layer_) return *layer_;
  GameObject* layer = DesktopWidgets::OverlayLayer("DesktopAds(AUTO)");
  layer_ = layer;
  return *layer;
}

void DesktopAds::ShowBanner(const std::string& placement) {
  // A banner that is up stays as it is, with its first placement text; showing another placement
  // takes a HideBanner first.
  if (banner_) return;
  // About the height of a phone's banner: 150 of the 1920 reference units.
  GameObject* banner = Box(&Layer(), "Banner", {0, 0}, {1, 0}, {0, 150});
  // The pivot lies on the bottom edge, so the height of 150 extends upward from the bottom of the
  // screen.
  banner->transform().SetPivot({0.5f, 0});
  Picture(banner, "w_pixel", {0.09f, 0.11f, 0.17f, 0.96f});
  GameObject* badge = Box(banner, "Badge", {0, 0.5f}, {0, 0.5f}, {104, 104}, {82, 0});
  Picture(badge, "w_button_warning");
  Label(Box(badge, "Text", {0, 0}, {1, 1}), "AD", 40, Color::white());
  Label(Box(banner, "Title", {0, 0.5f}, {1, 1}, {-200, 0}, {60, -4}), "Sample banner advertisement", 40,
        Color::white(), engine::TextAnchor::LowerLeft);
  Label(Box(banner, "Info", {0, 0}, {1, 0.5f}, {-200, 0}, {60, 4}), "simulated · " + PlacementText(placement),
        28, {0.7f, 0.75f, 0.85f, 1}, engine::TextAnchor::UpperLeft);
  banner_ = banner;
}

void DesktopAds::HideBanner() {
  if (banner_) GameObject::Destroy(banner_.get());
  banner_.reset();
}

bool DesktopAds::IsVideoReady(const std::string& /*placement*/) const {
  return BuildSettings::Get("DesktopPlugin")["VideoReady"]->OptBool(true);
}

void DesktopAds::ShowInterstitial(const std::string& placement, int32_t startId, int32_t finishId) {
  ShowOverlay(Overlay::Interstitial, placement, startId, finishId);
}

void DesktopAds::ShowVideo(const std::string& placement, int32_t startId, int32_t finishId) {
  if (!IsVideoReady(placement)) {
    engine::Log::Info("[DesktopPlugin] no video ready for ", PlacementText(placement));
    // Only the finish id is answered here: a video that does not open has no start.
    plugin_.Answer(finishId, StatusAnswer(false));
    return;
  }
  ShowOverlay(Overlay::Video, placement, startId, finishId);
}

void DesktopAds::ShowOverlay(Overlay kind, const std::string& placement, int32_t startId, int32_t finishId) {
  // A closing overlay still sits in overlay_ until its destruction is carried out. Testing
  // destroyRequested lets a new advertisement open in that same frame.
  if (overlay_ && !overlay_->destroyRequested()) {
    engine::Log::Info("[DesktopPlugin] an advertisement is showing already; ", PlacementText(placement),
                      " is not shown");
    plugin_.Answer(finishId, StatusAnswer(false));
    return;
  }
  const bool video = kind == Overlay::Video;
  const auto settings = BuildSettings::Get("DesktopPlugin");
  GameObject* root = Box(&Layer(), video ? "Video" : "Interstitial", {0, 0}, {1, 1});
  // Takes every pointer event; a video darkens the game more than a card does.
  Picture(root, video ? "w_pixel" : "w_dimmer", video ? Color{0, 0, 0, 0.85f} : Color::white());
  auto* overlay = root->AddComponent<AdOverlay>();
  overlay->video = video;
  // The floor of half a second also keeps Update's division by `seconds` away from zero when the
  // setting is 0 or negative.
  overlay->seconds = std::max(
      0.5f, settings[video ? "VideoSeconds" : "InterstitialCloseSeconds"]->OptFloat(video ? 5.0f : 3.0f));
  overlay->finishId = finishId;
  overlay->plugin = &plugin_;

  GameObject* card = Box(root, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {920, 1280});
  Picture(card, "w_panel", Color::white(), true);
  Label(Box(card, "Kind", {0, 1}, {1, 1}, {-160, 90}, {0, -90}), video ? "Rewarded video" : "Advertisement",
        40, kMuted);
  GameObject* screen = Box(card, "Screen", {0.5f, 0.5f}, {0.5f, 0.5f}, {760, 640}, {0, 90});
  Picture(screen, "w_pixel", video ? Color{0.09f, 0.11f, 0.17f, 1} : Color{0.16f, 0.36f, 0.85f, 1});
  Picture(Box(screen, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {260, 260}, {0, 40}),
          video ? "i_icon_video" : "i_icon_star", kGold)
      ->SetRaycastTarget(false);
  Label(Box(screen, "Headline", {0, 0}, {1, 0}, {-40, 140}, {0, 90}),
        video ? "Sample video advertisement" : "Sample interstitial advertisement", 46, Color::white());
  Label(Box(card, "Placement", {0, 0}, {1, 0}, {-120, 70}, {0, 330}), PlacementText(placement), 34, kMuted);
  overlay->countdown = Label(Box(card, "Countdown", {0, 0}, {1, 0}, {-120, 80}, {0, 230}), "", 40, kInk);

  if (video) {
    GameObject* track = Box(card, "Progress", {0.5f, 0}, {0.5f, 0}, {760, 48}, {0, 150});
    Picture(track, "w_slider_bg", Color::white(), true);
    // Both anchors start at the left edge, giving the fill no width until Update moves the right
    // one.
    GameObject* fill = Box(track, "Fill", {0, 0}, {0, 1});
    fill->transform().SetPivot({0, 0.5f});
    Picture(fill, "w_slider_fill", Color::white(), true);
    overlay->progress = &fill->transform();
  }

  // The close control: at once for a video (closing early forfeits the reward), after the
  // countdown for an interstitial.
  GameObject* close = Box(card, "Close", {1, 1}, {1, 1}, {128, 128}, {-84, -84});
  Picture(close, "w_button_round");
  // The icon takes no pointer events, so a press on it goes to the button beneath.
  Picture(Box(close, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {72, 72}), "i_icon_close", kInk)
      ->SetRaycastTarget(false);
  auto* button = close->AddComponent<engine::Button>();
  engine::Ref<AdOverlay> target(overlay);
  button->onClick().AddListener([target] {
    if (target) target->Close();
  });
  close->SetActive(video);
  overlay->closeButton = close;

  overlay_ = root;
  // Sent last, when the overlay is complete. Answer only queues it, so the caller's start callback
  // does not run inside this call.
  plugin_.Answer(startId, "{}");
}

void DesktopAds::ShowPanel(Panel panel, const std::string& placement, const std::string& corners) {
  float c[4];
  // Checked before HidePanel, so a malformed text leaves the panel already on screen in place.
  if (!ParseCorners(corners, c)) {
    engine::Log::Error("[DesktopPlugin] the corners \"", corners,
                       "\" are not left|top|width|height; no ad shown");
    return;
  }
  HidePanel(panel);
  const bool native = panel == Panel::Native;
  // The corners count from the top and the anchors from the bottom, so the vertical values are
  // flipped. Left 0.1, top 0.2, width 0.5 and height 0.3 become the anchors (0.1, 0.5) and (0.6,
  // 0.8).
  GameObject* box =
      Box(&Layer(), native ? "NativeAd" : "FloatAd", {c[0], 1 - c[1] - c[3]}, {c[0] + c[2], 1 - c[1]});
  Picture(box, "w_pixel", kPanel);
  Label(Box(box, "Label", {0, 0}, {1, 1}, {-24, -24}),
        std::string(native ? "Native ad" : "Float ad") + "\n" + PlacementText(placement), 34, Color::white());
  panels_[native ? 0 : 1] = box;
}

void DesktopAds::HidePanel(Panel panel) {
  // Slot 0 is the native panel and slot 1 the floating one, as in ShowPanel; the two show and hide
  // independently.
  engine::Ref<GameObject>& box = panels_[panel == Panel::Native ? 0 : 1];
  if (box) GameObject::Destroy(box.get());
  box.reset();
}

}  // namespace PelPlugin
