#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Selectable;

// Keyboard focus over the widgets on screen, for players without a pointer. Tab moves it to the
// next selectable a pointer could press now (interactable, drawn, and hit at its centre — so not
// one under a dialog), in reading order, top to bottom and left to right; Shift + Tab to the one
// before. Return presses the focused widget as a click would; a focused text field is selected
// instead, and takes its keys itself. The focused widget wears a mark, a sliced image of the
// sprite markSprite laid just around it. Any pointer event takes the focus away.
class KeyboardFocus {
 public:
  // Once a frame, after the pointers' dispatch.
  void Process();
  // The focused widget; null when there is none.
  GameObject* focused() const { return focused_.get(); }
  // Whether this frame's Return pressed the focused widget (so it is nobody else's).
  bool tookReturn() const { return tookReturn_; }
  void Clear();

  static inline std::string markSprite = "UI/w_focus";

  // The widgets Tab goes through now, in its order.
  static std::vector<Selectable*> Candidates();
  // The centre of an object's rectangle on screen (pixels from the bottom-left) and its height
  // there, through the canvas above it; false without one.
  static bool ScreenCentre(const GameObject& object, Vector2& centre, float* height = nullptr);

 private:
  void Focus(Selectable* selectable);

  Ref<GameObject> focused_;
  Ref<GameObject> mark_;
  bool tookReturn_ = false;
};

}  // namespace engine
