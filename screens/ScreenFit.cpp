/*
 * Sizes the game area, its edge bars and the safe area to the current display. Fit checks the
 * references and limits, stops if the size is already fitted, picks the factor k from pixels to
 * canvas units, then lays out the game area and bars. SafeRect supplies the usable rectangle in
 * the same units, which Fit turns into the safe area's position, size and scale. A change to Tall,
 * Wide or a reference after a fit has no effect until the display size or lastSize changes.
 */
#include "screens/ScreenFit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/CloneRemap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/ui/CanvasScaler.h"

namespace bombclear {
namespace {

using engine::Rect;
using engine::Vector2;

std::string RectText(const Rect& r) {
  char text[128];
  std::snprintf(text, sizeof text, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", r.x, r.y, r.width, r.height);
  return text;
}

// The overlap of two rectangles; nothing when they do not overlap.
bool Intersect(const Rect& a, const Rect& b, Rect& out) {
  const float left = std::max(a.x, b.x), right = std::min(a.x + a.width, b.x + b.width);
  const float bottom = std::max(a.y, b.y), top = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that only touch along an edge count as apart.
  if (right <= left || top <= bottom) return false;
  out = {left, bottom, right - left, top - bottom};
  return true;
}

// Axis 0 sets the width, axis 1 the height. Fit hides the bars first, so this must also switch the
// bar back on.
void ShowBar(engine::Transform& bar, int axis, float size) {
  bar.SetSizeWithCurrentAnchors(axis, size);
  bar.gameObject().SetActive(true);
}

}  // namespace

void ScreenFit::Awake() {
  Ins = this;
}

// Only the registered instance clears Ins, so destroying an older one leaves a newer one in place.
void ScreenFit::OnDestroy() {
  if (Ins == this) Ins.reset();
}

Rect ScreenFit::SafeRect(float k, Rect gameArea) const {
  Rect safe = engine::Screen::safeArea();
  engine::Log::Info("SafeArea: ", RectText(safe));
  // Without a bottom margin the area grows down to the display's edge while its top stays: y 100,
  // height 2200 becomes y 0, height 2300.
  if (!BottomMargin && safe.y > 0) {
    safe.height += safe.y;
    safe.y = 0;
  }
  const Vector2 display = engine::Screen::size();
  // Moves the origin from the display's corner to its centre, then scales: on a display 1080 wide,
  // x 0 becomes -540 * k.
  const Rect canvas{(safe.x - display.x / 2) * k, (safe.y - display.y / 2) * k, safe.width * k,
                    safe.height * k};
  Rect out;
  return Intersect(canvas, gameArea, out) ? out : Rect{};
}

void ScreenFit::Fit() {
  if (!Canvas || !GameArea || !LeftEdge || !RightEdge || !TopEdge || !BottomEdge) return;
  const Vector2 size = engine::Screen::size();
  if (Tall.y / Tall.x < Wide.y / Wide.x) {
    // The check runs every frame: one line for each display size, not one a frame.
    if (size != refusedSize_) engine::Log::Error("ScreenFit: Tall rate < Wide rate!");
    // lastSize is left alone here, so limits corrected later are fitted without waiting for a new
    // display size.
    refusedSize_ = size;
    return;
  }
  if (size == lastSize) return;
  lastSize = size;
  const float W = size.x, H = size.y;
  engine::Log::Info("ScreenFit: ", static_cast<int>(W), " x ", static_cast<int>(H));

  const auto* scaler = Canvas->GetComponent<engine::CanvasScaler>();
  const Vector2 reference = scaler != nullptr ? scaler->referenceResolution() : Vector2{1080, 1920};
  const float rx = reference.x, ry = reference.y;
  for (engine::Transform* bar : {LeftEdge.get(), RightEdge.get(), TopEdge.get(), BottomEdge.get()}) {
    bar->gameObject().SetActive(false);
  }
  // Aspects are height over width, so a larger number means a taller shape.
  const float a = H / W, t = Tall.y / Tall.x, w = Wide.y / Wide.x;
  float k;
  Vector2 area;
  if (a > ry / rx) {  // taller than the design
    k = rx / W;
    if (a >= t) {
      // On 1080 x 2400 with the default limits and a 1080 x 1920 reference, k is 1 and the area is
      // 1080 * 2436 / 1125 = 2338.56 high. Each bar is 30.72, rounded up to 31 so that no gap is
      // left.
      const float bar = std::ceil((H * k - rx * t) / 2);
      ShowBar(*TopEdge, 1, bar);
      ShowBar(*BottomEdge, 1, bar);
      area = {rx, rx * t};
    } else {
      area = {rx, H * k};
    }
  } else {  // as wide as the design or wider
    k = ry / H;
    if (a < w) {
      // On 1920 x 1920 with the same settings, k is 1, the area is 1440 wide and each side bar
      // 240.
      const float bar = std::ceil((W * k - ry / w) / 2);
      ShowBar(*LeftEdge, 0, bar);
      ShowBar(*RightEdge, 0, bar);
      area = {ry / w, ry};
    } else {
      area = {W * k, ry};
    }
  }
  GameArea->SetSizeWithCurrentAnchors(0, area.x);
  GameArea->SetSizeWithCurrentAnchors(1, area.y);

  if (!SafeArea) return;
  const engine::Vector3 at = GameArea->localPosition();
  const Rect s = SafeRect(k, {at.x - area.x / 2, at.y - area.y / 2, area.x, area.y});
  // s is measured about the display's centre, so GameArea's own position is taken off to get the
  // offset from it.
  SafeArea->SetLocalPosition({s.x + s.width / 2 - at.x, s.y + s.height / 2 - at.y, 0});
  if (s.width >= rx && s.height >= ry) {
    SafeArea->SetLocalScale({1, 1, 1});
    SafeArea->SetSizeWithCurrentAnchors(0, s.width);
    SafeArea->SetSizeWithCurrentAnchors(1, s.height);
    return;
  }
  // The smaller ratio becomes the scale and the size is divided by it, so the scaled result still
  // covers s. An s of 1080 x 1824 against 1080 x 1920 gives fy = 0.95 and a size of about 1136.8 x
  // 1920.
  const float fx = s.width / rx, fy = s.height / ry;
  if (fx < fy) {
    SafeArea->SetLocalScale({fx, fx, 1});
    SafeArea->SetSizeWithCurrentAnchors(0, rx);
    SafeArea->SetSizeWithCurrentAnchors(1, s.height / fx);
  } else {
    SafeArea->SetLocalScale({fy, fy, 1});
    SafeArea->SetSizeWithCurrentAnchors(0, s.width / fy);
    SafeArea->SetSizeWithCurrentAnchors(1, ry);
  }
}

void ScreenFit::RemapReferences(const engine::CloneMap& map) {
  Canvas = engine::Remap(Canvas, map);
  GameArea = engine::Remap(GameArea, map);
  SafeArea = engine::Remap(SafeArea, map);
  LeftEdge = engine::Remap(LeftEdge, map);
  RightEdge = engine::Remap(RightEdge, map);
  TopEdge = engine::Remap(TopEdge, map);
  BottomEdge = engine::Remap(BottomEdge, map);
}

void ScreenFit::Register() {
  engine::ComponentRegistry::Register<ScreenFit>("ScreenFit", [](ScreenFit& fit, engine::TemplateFields& f) {
    fit.Tall = f.Vec2("Tall", fit.Tall);
    fit.Wide = f.Vec2("Wide", fit.Wide);
    fit.BottomMargin = f.Bool("BottomMargin", fit.BottomMargin);
    f.Reference("Canvas", [&fit](engine::GameObject* o) { fit.Canvas = o->GetComponent<engine::Canvas>(); });
    const auto rect = [&f](const char* key, engine::Ref<engine::Transform>& field) {
      // The field parameter refers to the component's own member, so the callback writes the
      // component and not a local copy.
      f.Reference(key, [&field](engine::GameObject* o) { field = &o->transform(); });
    };
    rect("GameArea", fit.GameArea);
    rect("SafeArea", fit.SafeArea);
    rect("LeftEdge", fit.LeftEdge);
    rect("RightEdge", fit.RightEdge);
    rect("TopEdge", fit.TopEdge);
    rect("BottomEdge", fit.BottomEdge);
  });
}

}  // namespace bombclear
