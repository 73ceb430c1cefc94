/*
 * Turns board keys into cursor moves, digs, flags and zooms, at most one action a frame. Update
 * scrolls the cursor's cell into view and casts a ray at its button; if something else is hit, the
 * scroll position and velocity are put back and the key has no effect. Otherwise the marker is
 * shown and the action runs on the cell or the board. A pointer event hides the marker but keeps x
 * and y, so the next key starts from the same cell.
 */
#include "board/KeyboardPlay.h"

#include <algorithm>

#include "board/BoardServices.h"
#include "board/BombClearManager.h"
#include "board/Element.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/KeyboardFocus.h"
#include "engine/ui/ScrollRect.h"

namespace bombclear {
namespace {

using engine::Input;
using engine::Key;

enum class Action { None, Up, Down, Left, Right, Dig, Flag, ZoomIn, ZoomOut, ZoomReset };

// The first board key pressed this frame. A cursor key held down goes on moving the cursor at the
// keyboard's repeat rate; the other keys act once per press.
Action Pressed(bool returnTaken) {
  struct Binding {
    Key key;
    Action action;
    bool repeats = false;
  };
  static constexpr Binding kBindings[] = {
      {Key::Up, Action::Up, true},       {Key::W, Action::Up, true},       {Key::Down, Action::Down, true},
      {Key::S, Action::Down, true},      {Key::Left, Action::Left, true},  {Key::A, Action::Left, true},
      {Key::Right, Action::Right, true}, {Key::D, Action::Right, true},    {Key::Space, Action::Dig},
      {Key::Return, Action::Dig},        {Key::F, Action::Flag},           {Key::Plus, Action::ZoomIn},
      {Key::Minus, Action::ZoomOut},     {Key::Digit0, Action::ZoomReset},
  };
  // Table order settles ties: with Up and Space pressed in one frame, Up is returned and Space is
  // not looked at.
  for (const Binding& b : kBindings) {
    if (b.key == Key::Return && returnTaken) continue;
    if (b.repeats ? Input::GetKeyRepeat(b.key) : Input::GetKeyDown(b.key)) return b.action;
  }
  return Action::None;
}

// W, A, S, D and F are board keys as well as letters, so typing them into a selected input field
// must not move the cursor or set flags.
bool TakesText() {
  const engine::EventSystem* events = engine::EventSystem::current();
  const engine::GameObject* selected = events != nullptr ? events->currentSelectedGameObject() : nullptr;
  return selected != nullptr && selected->GetComponent<engine::InputField>() != nullptr;
}

}  // namespace

// The hit has to be the button itself: anything in front that takes raycasts makes this false, and
// so does a cell without a button.
bool KeyboardPlay::Reaches(const Element& cell) {
  engine::Vector2 centre;
  if (!cell.btn || !engine::KeyboardFocus::ScreenCentre(*cell.btn, centre)) return false;
  return engine::EventSystem::Raycast(centre).gameObject.get() == cell.btn.get();
}

void KeyboardPlay::Show(Element& cell) {
  if (!cursor_) {
    engine::GameObject* cursor = engine::GameObject::Create("KeyboardCursor", &cell.gameObject());
    // Anchored to the parent's corners with no extra size, the marker fills whichever cell it is
    // moved to.
    cursor->transform().SetAnchors({0, 0}, {1, 1});
    cursor->transform().SetSizeDelta({0, 0});
    auto* image = cursor->AddComponent<engine::Image>();
    image->SetSprite(BoardServices::Get().GetSprite("f_cursor"));
    // The marker lies over the button's centre; as a raycast target it would make Reaches fail on
    // its own cell.
    image->SetRaycastTarget(false);
    cursor_ = cursor;
  } else if (cursor_->parent() != &cell.gameObject()) {
    cursor_->SetParent(&cell.gameObject());  // last child: drawn over the cell's own image
  }
  cursor_->SetActive(true);
}

void KeyboardPlay::Hide() {
  if (cursor_) cursor_->SetActive(false);
}

void KeyboardPlay::ScrollIntoView(const Element& cell) {
  const BombClearManager* board = BombClearManager::Instance;
  auto* view = board->scrollView ? board->scrollView->GetComponent<engine::ScrollRect>() : nullptr;
  engine::Transform* content = view != nullptr ? view->content() : nullptr;
  engine::Transform* holder = content != nullptr ? content->parentTransform() : nullptr;
  if (holder == nullptr) return;
  engine::Transform& port = view->viewRect();
  // The cell's corners in the view's own space, and how far they stick out of it.
  const engine::Affine2 toPort = port.LocalToWorld().Inverse();
  engine::Vector2 corners[4];
  cell.gameObject().transform().GetWorldCorners(corners);
  // Seeded inside out so that the first corner replaces both bounds; the minimum and maximum then
  // hold whatever order the corners come in.
  engine::Vector2 low{1e30f, 1e30f}, high{-1e30f, -1e30f};
  for (const engine::Vector2& corner : corners) {
    const engine::Vector2 p = toPort.Apply(corner);
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  const engine::Rect shown = port.rect();
  // The signed move that brings a span inside the view. For a view from 0 to 100, a cell at -20 to
  // 30 gives 20 and one at 90 to 130 gives -30. A cell sticking out at both ends is aligned by its
  // low edge, since that test comes first.
  auto shift = [](float lo, float hi, float min, float max) {
    if (lo < min) return min - lo;
    if (hi > max) return max - hi;
    return 0.0f;
  };
  const engine::Vector2 by{shift(low.x, high.x, shown.x, shown.x + shown.width),
                           shift(low.y, high.y, shown.y, shown.y + shown.height)};
  if (by.x == 0 && by.y == 0) return;
  // The same move in the space the content's position is in.
  const engine::Affine2 fromPort = port.LocalToWorld();
  const engine::Affine2 toHolder = holder->LocalToWorld().Inverse();
  // A displacement, not a point: subtracting the transformed origin cancels the translations and
  // leaves only scale and rotation.
  const engine::Vector2 move = toHolder.Apply(fromPort.Apply(by)) - toHolder.Apply(fromPort.Apply({0, 0}));
  // A glide still running would carry the content away from the position set below.
  view->StopMovement();
  const engine::Vector3 at = content->localPosition();
  content->SetLocalPosition({at.x + move.x, at.y + move.y, at.z});
}

void KeyboardPlay::Update() {
  BombClearManager* board = BombClearManager::Instance;
  if (board == nullptr) return;
  if (Input::pointerEventThisFrame()) {
    Hide();
    return;
  }
  engine::EventSystem* events = engine::EventSystem::current();
  const bool returnTaken = events != nullptr && events->keyboardFocus().tookReturn();
  const Action action = Pressed(returnTaken);
  if (action == Action::None || TakesText() || board->curRunState == GameRunState::Over) return;
  if (board->row <= 0 || board->column <= 0) return;
  if (!placed_) {  // the first cursor of this board: its middle
    x = board->row / 2;
    y = board->column / 2;
    placed_ = true;
  }
  // The stored position can be off a board that has become smaller: x = 15 on 10 rows becomes 9.
  x = std::clamp(x, 0, board->row - 1);
  y = std::clamp(y, 0, board->column - 1);
  Element* cell = board->CellAt(x, y);
  if (cell == nullptr) return;
  // Under a dialog the keys do nothing, as taps do: what a tap at the board's cursor would reach,
  // with the cell brought into view. A key that reaches nothing leaves the board where it was.
  auto* view = board->scrollView ? board->scrollView->GetComponent<engine::ScrollRect>() : nullptr;
  engine::Transform* content = view != nullptr ? view->content() : nullptr;
  // Both are read before ScrollIntoView, which can move the content and stop its glide; the undo
  // below needs them.
  const engine::Vector3 before = content != nullptr ? content->localPosition() : engine::Vector3{};
  const engine::Vector2 gliding = view != nullptr ? view->velocity() : engine::Vector2{};
  ScrollIntoView(*cell);
  if (!Reaches(*cell)) {
    if (content != nullptr && content->localPosition() != before) content->SetLocalPosition(before);
    if (view != nullptr) view->SetVelocity(gliding);
    return;
  }
  // Has to be read before Show, which puts the marker on this cell. Moves, digs and flags depend
  // on it, so after the pointer has hidden the marker the first such key only brings it back; zoom
  // keys act at once.
  const bool wasShown = shown() && cursor_->parent() == &cell->gameObject();
  Show(*cell);
  if (events != nullptr) events->keyboardFocus().Clear();  // Return digs from now on

  switch (action) {
    case Action::Up:
    case Action::Down:
    case Action::Left:
    case Action::Right: {
      if (!wasShown) return;  // the first press only shows where the cursor is
      // The comparisons count as 0 or 1: Down on row 3 gives 3 + 1 - 0 = 4, and Up on row 0 gives
      // -1, clamped back to 0.
      x = std::clamp(x + (action == Action::Down) - (action == Action::Up), 0, board->row - 1);
      y = std::clamp(y + (action == Action::Right) - (action == Action::Left), 0, board->column - 1);
      if (Element* next = board->CellAt(x, y)) {
        Show(*next);
        ScrollIntoView(*next);
      }
      return;
    }
    case Action::Dig:
      if (wasShown) cell->KeyDig();
      return;
    case Action::Flag:
      if (wasShown) cell->KeyFlag();
      return;
    case Action::ZoomIn:
    case Action::ZoomOut:
      board->ZoomContentBy(action == Action::ZoomIn ? 1.0f : -1.0f);
      // A zoom can push the cursor's cell out of the view.
      ScrollIntoView(*cell);
      return;
    case Action::ZoomReset:
      board->ResetZoom();
      ScrollIntoView(*cell);
      return;
    case Action::None:
      return;
  }
}

}  // namespace bombclear
