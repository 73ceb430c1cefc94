/*
 * Shakes the interface by moving the children of the root canvases sideways around their starting
 * positions. Start puts a Shake component on an object of its own, Begin records the positions,
 * Update moves the children along a fading sine wave, and OnDestroy puts them back. Since the
 * restoring happens in OnDestroy, ending a shake early by destroying its object is enough to undo
 * it.
 */
#include "client/native/DesktopShake.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace PelPlugin {
namespace {

class Shake final : public engine::ComponentOf<Shake> {
 public:
  float seconds = 0.2f;
  float pixels = 8;

  void Begin() {
    for (engine::Scene* scene : engine::SceneManager::LoadedScenes()) {
      for (const auto& root : scene->roots()) {
        if (root->GetComponent<engine::Canvas>() == nullptr || root.get() == &gameObject()) continue;
        for (const auto& child : root->children())
          moved_.push_back({child.get(), child->transform().anchoredPosition()});
      }
    }
  }

 protected:
  void Update() override {
    elapsed_ += engine::Time::unscaledDeltaTime();
    // With a length of 0 the first update is already done, so the division below is never reached.
    const bool done = elapsed_ >= seconds;
    // About 25 swings a second, fading to nothing.
    const float fade = done ? 0 : 1 - elapsed_ / seconds;
    const float offset = pixels * fade * std::sin(elapsed_ * 2 * 3.14159265f * 25);
    // The offset is added to the recorded home, not to the current position, so rounding never
    // builds up. A target destroyed meanwhile is skipped.
    for (auto& [target, home] : moved_) {
      if (target) target->transform().SetAnchoredPosition({home.x + offset, home.y});
    }
    if (done) engine::GameObject::Destroy(&gameObject());
  }
  void OnDestroy() override {
    for (auto& [target, home] : moved_) {
      if (target) target->transform().SetAnchoredPosition(home);
    }
  }

 private:
  std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Vector2>> moved_;
  float elapsed_ = 0;
};

engine::Ref<Shake>& Current() {
  static engine::Ref<Shake> current;
  return current;
}

}  // namespace

void DesktopShake::Start(float seconds, float strength) {
  // A shake already running puts everything back first, so positions are never taken mid-swing.
  if (Shake* running = Current().get()) engine::GameObject::DestroyImmediate(&running->gameObject());
  engine::GameObject* object = engine::GameObject::Create("DesktopShake(AUTO)");
  auto* shake = object->AddComponent<Shake>();
  shake->seconds = seconds;
  // Strength 255 gives 4 + 20 = 24 units of swing, strength 51 gives 4 + 4 = 8.
  shake->pixels = 4 + strength / 255 * 20;
  shake->Begin();
  Current() = shake;
}

}  // namespace PelPlugin
