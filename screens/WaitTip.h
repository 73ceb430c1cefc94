#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "screens/ui/Singleton.h"

namespace bombclear {

// The busy indicator of the main scene, shown while the client layer waits for an answer. It
// takes the player's taps at once but becomes visible only after a second of real time (then
// fades in over 0.1 s), so a short wait shows nothing. It hides itself when it wakes; whenever it
// is hidden its timer and fade stop and its opacity goes back to 0.
class WaitTip : public PelUI::Singleton<WaitTip> {
 public:
  engine::Ref<engine::CanvasGroup> CanvasGroup;
  engine::Ref<engine::Transform> spinner;  // turned while visible, if set
  engine::SequencePtr routine;             // the wait-then-fade

  static void Show();
  static void Hide();

  static void Register();

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void Stop();
};

}  // namespace bombclear
