/*
 * Shows a short message on the tip stack and animates it away. Show first releases a finished tip
 * from the top, then covers the stack with a new page, sets the text and starts the sequence whose
 * completion runs the callback. The static uiGroup and Ins carry the latest tip from one call to
 * the next.
 */
#include "screens/TipPanel.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/CloneRemap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "screens/ModTip.h"

namespace bombclear {

namespace {
constexpr float kHoldSeconds = 2.0f;
constexpr float kShrinkSeconds = 0.1f;
}  // namespace

void TipPanel::Show(const std::string& text, std::function<void()> callback) {
  if (!ModTip::Ins) {
    engine::Log::Error("TipPanel: no tip stack; the tip \"", text, "\" is not shown");
    return;
  }
  // A finished panel on top is released rather than covered: it is invisible, and keeping every
  // one of them would grow the tip stack by a page each time the player taps a locked level.
  const auto& pages = ModTip::Ins->Pages();
  TipPanel* previous = Ins.get();
  // Back runs only if the last tip's group is the topmost one and its animation is no longer
  // active; a tip still showing, or another group above it, stays. The emptiness tests must come
  // before the back() calls.
  if (uiGroup != nullptr && previous != nullptr && !pages.empty() && !pages.back().Groups.empty() &&
      pages.back().Groups.back() == uiGroup && (previous->se == nullptr || !previous->se->IsActive())) {
    ModTip::Ins->Back(true);
  }
  uiGroup = ModTip::Ins->Cover({"UI/TipPanel"}, {});
  // Ins is read again because the panel found before Cover may be the previous tip.
  TipPanel* panel = Ins.get();
  if (uiGroup == nullptr || panel == nullptr) return;
  if (panel->tipText) panel->tipText->SetText(text);
  // With nothing to scale there is no sequence to wait for, so the callback runs at once.
  if (!panel->bg) {
    if (callback) callback();
    return;
  }
  engine::Transform& bg = *panel->bg;
  bg.SetLocalScale(engine::Vector3::one());
  panel->se = engine::Tweens::NewSequence();
  // Scaling from one to one changes nothing and serves as the two-second hold before the shrink.
  panel->se->Append(engine::Tweens::Scale(bg, engine::Vector3::one(), kHoldSeconds))
      .Append(engine::Tweens::Scale(bg, {0, 0, 0}, kShrinkSeconds))
      .OnComplete([callback = std::move(callback)] {
        if (callback) callback();
      });
}

// se is left out because Show creates it for the panel on display.
void TipPanel::RemapReferences(const engine::CloneMap& map) {
  bg = engine::Remap(bg, map);
  tipText = engine::Remap(tipText, map);
}

void TipPanel::Register() {
  engine::ComponentRegistry::Register<TipPanel>("TipPanel", [](TipPanel& panel, engine::TemplateFields& f) {
    f.Reference("bg", [&panel](engine::GameObject* o) { panel.bg = &o->transform(); });
    f.Reference("tipText",
                [&panel](engine::GameObject* o) { panel.tipText = o->GetComponent<engine::Text>(); });
  });
}

}  // namespace bombclear
