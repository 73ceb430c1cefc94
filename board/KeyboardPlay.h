#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace bombclear {

class BombClearManager;
class Element;

// The board played from the keyboard: a cursor cell that the arrow keys (and W, A, S, D) move,
// keeping it in view; Space or Return digs the cursor's cell (a number chords), F flags it; + and −
// zoom the board by the desktop's step, 0 resets the zoom. Each goes through the cell's own rules,
// as a tap in the matching mode would. The cursor shows at the first key press (which does nothing
// more) and hides at the next pointer event. Keys do nothing in a finished round, while something
// covers the board (as taps do), or while a text field takes the keys; Return is the focused
// button's when the keyboard focus is on one. Lives beside the board controller.
class KeyboardPlay : public engine::ComponentOf<KeyboardPlay> {
 public:
  // The cursor's cell: row and column.
  int x = 0, y = 0;
  bool shown() const { return cursor_ && cursor_->activeSelf(); }

 protected:
  void Update() override;

 private:
  void Show(Element& cell);
  void Hide();
  // Pans the board so the cell is inside the scroll view.
  void ScrollIntoView(const Element& cell);
  // Whether a tap at the cell's centre would reach the cell (it is not under anything).
  static bool Reaches(const Element& cell);

  engine::Ref<engine::GameObject> cursor_;
  bool placed_ = false;  // the cursor has a cell of this grid
};

}  // namespace bombclear
