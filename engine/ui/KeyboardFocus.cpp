/*
 * Turns Tab and Return into focus moves and synthetic clicks. The candidate list is rebuilt from
 * the canvas draw list when one of these keys needs it, so widgets that have gone or been covered
 * drop out without any bookkeeping. What lasts between frames is the focused object, its mark and
 * the Return flag; Focus begins with Clear, so an old mark is removed before a new one is made.
 * ScreenCentre gives the point used for the hit test, the ordering and the click.
 */
#include "engine/ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AtlasLoader.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// How far the mark reaches out around the widget, in canvas units each side.
constexpr float kMarkOutset = 10;

bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* object) {
  for (const GameObject* o = object; o != nullptr; o = o->parent()) {
    if (o == ancestor) return true;
  }
  return false;
}

}  // namespace

bool KeyboardFocus::ScreenCentre(const GameObject& object, Vector2& centre, float* height) {
  const Canvas* canvas = nullptr;
  for (const GameObject* o = &object; canvas == nullptr && o != nullptr; o = o->parent()) {
    canvas = o->GetComponent<Canvas>();
  }
  if (canvas == nullptr) return false;
  Vector2 corners[4];
  object.transform().GetWorldCorners(corners);
  // Starts inverted, so the first corner sets both bounds. For a rotated widget the result is the
  // upright box around its four corners, and the height is that box's.
  Vector2 low{1e30f, 1e30f}, high{-1e30f, -1e30f};
  for (const Vector2& corner : corners) {
    const Vector2 p = canvas->rootCanvas()->WorldToScreen(corner);
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  centre = {(low.x + high.x) / 2, (low.y + high.y) / 2};
  if (height != nullptr) *height = high.y - low.y;
  return true;
}

std::vector<Selectable*> KeyboardFocus::Candidates() {
  struct Found {
    Selectable* selectable;
    Vector2 centre;
    float height;
  };
  std::vector<Found> found;
  for (const Canvas::DrawItem& item : Canvas::DrawList()) {
    // The selectable a drawn graphic belongs to: on its object or above it.
    Selectable* selectable = nullptr;
    for (GameObject* o = &item.graphic->gameObject(); selectable == nullptr && o != nullptr;
         o = o->parent()) {
      selectable = o->GetComponent<Selectable>();
    }
    if (selectable == nullptr || !selectable->IsInteractable()) continue;
    // A widget often draws several graphics, such as a background and a label; it is listed once.
    if (std::any_of(found.begin(), found.end(), [&](const Found& f) { return f.selectable == selectable; }))
      continue;
    Found f{selectable, {}, 0};
    if (!ScreenCentre(selectable->gameObject(), f.centre, &f.height)) continue;
    // The hit may be a child of the widget, such as its label, hence the ancestor test rather than
    // equality.
    const GameObject* hit = EventSystem::Raycast(f.centre).gameObject.get();
    if (hit == nullptr || !IsAncestorOrSelf(&selectable->gameObject(), hit))
      continue;  // covered, or off screen
    found.push_back(f);
  }
  // Reading order: rows from the top (screen y grows upwards), then left to right within a row; a
  // widget whose centre is within half a widget's height of a row's first one is in that row.
  std::sort(found.begin(), found.end(),
            [](const Found& a, const Found& b) { return a.centre.y > b.centre.y; });
  // Two sorts are used because a single comparison with a tolerance would not be a consistent
  // ordering: A level with B and B level with C does not make A level with C.
  std::vector<Selectable*> order;
  for (size_t row = 0; row < found.size();) {
    size_t end = row + 1;
    // Measured from the row's topmost widget, so a row cannot drift downwards. With a height of 40
    // the band is 20: centres at y 300 and 285 share a row, while 275 starts the next. The minimum
    // of 1 still groups widgets of no height.
    const float band = std::max(found[row].height / 2, 1.0f);
    while (end < found.size() && found[row].centre.y - found[end].centre.y < band) ++end;
    std::sort(found.begin() + static_cast<std::ptrdiff_t>(row),
              found.begin() + static_cast<std::ptrdiff_t>(end),
              [](const Found& a, const Found& b) { return a.centre.x < b.centre.x; });
    for (size_t i = row; i < end; ++i) order.push_back(found[i].selectable);
    row = end;
  }
  return order;
}

// Leaves the event system's selection as it is; only the mark and the reference to the widget go.
void KeyboardFocus::Clear() {
  if (GameObject* mark = mark_.get()) {
    mark->SetActive(false);
    GameObject::Destroy(mark);
  }
  mark_.reset();
  focused_.reset();
}

void KeyboardFocus::Focus(Selectable* selectable) {
  Clear();
  GameObject& object = selectable->gameObject();
  focused_ = &object;
  if (EventSystem* events = EventSystem::current()) {
    // A text field takes the keys once focused; anything else just stops holding them.
    events->SetSelectedGameObject(object.GetComponent<InputField>() != nullptr ? &object : nullptr);
  }
  GameObject* mark = GameObject::Create("KeyboardFocusMark", &object);
  mark->transform().SetAnchors({0, 0}, {1, 1});
  // The anchors stretch the mark over its parent, and the size delta adds to that: a 200 x 50
  // widget gets a 220 x 70 mark.
  mark->transform().SetSizeDelta({2 * kMarkOutset, 2 * kMarkOutset});
  auto* image = mark->AddComponent<Image>();
  image->SetSprite(AtlasLoader::FindSprite(markSprite));
  image->SetType(Image::Type::Sliced);
  // Otherwise the part reaching beyond the widget would take pointer events too.
  image->SetRaycastTarget(false);
  mark_ = mark;
}

void KeyboardFocus::Process() {
  // Reset before any early return, so the flag speaks for this frame alone.
  tookReturn_ = false;
  if (Input::pointerEventThisFrame()) {
    if (focused_) Clear();
    return;
  }
  // A widget that went away, or under a dialog, loses the focus.
  const std::vector<Selectable*> order =
      Input::GetKeyDown(Key::Tab) || (focused_ && Input::GetKeyDown(Key::Return))
          ? Candidates()
          : std::vector<Selectable*>{};
  auto at = std::find_if(order.begin(), order.end(),
                         [&](const Selectable* s) { return focused_ && &s->gameObject() == focused_.get(); });
  if (Input::GetKeyDown(Key::Tab)) {
    // Also keeps the modulo below from dividing by zero.
    if (order.empty()) {
      Clear();
      return;
    }
    const auto count = static_cast<std::ptrdiff_t>(order.size());
    // Stepping back adds count - 1 instead of subtracting 1, so the value never goes negative:
    // from index 0 of 5, (0 + 4) % 5 = 4. With no focused widget in the list, Tab starts at the
    // first and Shift + Tab at the last.
    std::ptrdiff_t index = at == order.end()
                               ? (Input::GetKey(Key::Shift) ? count - 1 : 0)
                               : (at - order.begin() + (Input::GetKey(Key::Shift) ? count - 1 : 1)) % count;
    Focus(order[static_cast<size_t>(index)]);
    return;
  }
  if (focused_ && Input::GetKeyDown(Key::Return)) {
    // The focused widget is no longer one a pointer could press, so Return must not click it.
    if (at == order.end()) {
      Clear();
      return;
    }
    GameObject* target = focused_.get();
    if (target->GetComponent<InputField>() != nullptr) return;  // it has the keys itself
    // Set before the click is dispatched, so handlers already see it. The text field's return
    // above leaves it false.
    tookReturn_ = true;
    // Imitates a finished single press at the widget's centre; the button keeps its default, Left.
    PointerEventData data;
    ScreenCentre(*target, data.position);
    data.pressPosition = data.position;
    data.eligibleForClick = true;
    data.clickCount = 1;
    data.pointerPress = target;
    EventSystem::ExecuteHierarchy<IPointerClickHandler>(target, [&](auto& h) { h.OnPointerClick(data); });
  }
}

}  // namespace engine
