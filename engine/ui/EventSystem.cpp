#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {
namespace {

EventSystem* g_current = nullptr;

// Presses of the same target closer together than this count as a double click.
constexpr float kMultiClickSeconds = 0.3f;

bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* object) {
  for (const GameObject* o = object; o != nullptr; o = o->parent()) {
    if (o == ancestor) return true;
  }
  return false;
}

GameObject* CommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* o = a; o != nullptr; o = o->parent()) {
    if (IsAncestorOrSelf(o, b)) return o;
  }
  return nullptr;
}

// Only the graphics of a canvas with an enabled GraphicRaycaster beside it are hit.
// `canvas` is the one the graphic draws with.
bool TakesPointerEvents(const Canvas* canvas) {
  if (canvas == nullptr) return false;
  const auto* raycaster = canvas->GetComponent<GraphicRaycaster>();
  return raycaster != nullptr && raycaster->isActiveAndEnabled();
}

}  // namespace

EventSystem* EventSystem::current() {
  return g_current;
}

void EventSystem::OnEnable() {
  if (g_current != nullptr) return;  // another one runs the frame's input
  g_current = this;
  hooked_ = true;
  hook_ = Frame::AddHook(Frame::Phase::Input, [this] {
    // A handler may unload the scene that holds this component.
    std::shared_ptr<Component> keep = shared_from_this();
    Input::BeginFrame();
    Process();
  });
}

void EventSystem::OnDisable() {
  if (!hooked_) return;
  Frame::RemoveHook(hook_);
  hooked_ = false;
  if (g_current == this) g_current = nullptr;
  for (auto& entry : pointers_) {
    PointerEventData& data = entry.second;
    // Handlers must not wait forever for the end of a drag that can no longer come.
    if (data.dragging) Execute<IEndDragHandler>(data.pointerDrag.get(), [&](auto& h) { h.OnEndDrag(data); });
  }
  pointers_.clear();
  buttonPress_ = {};
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  if (selecting_ || selected_.get() == object) return;
  selecting_ = true;  // a select handler selecting something else must not recurse
  GameObject* old = selected_.get();
  selected_ = object;
  Execute<IDeselectHandler>(old, [](auto& h) { h.OnDeselect(); });
  Execute<ISelectHandler>(object, [](auto& h) { h.OnSelect(); });
  selecting_ = false;
}

RaycastResult EventSystem::Raycast(Vector2 screenPoint) {
  // The list is as of now (rebuilt after any change), so it holds only graphics active and enabled
  // in a scene, with their groups' verdict and their place on screen; nothing here changes it.
  const std::vector<Canvas::DrawItem>& items = Canvas::DrawList();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const Graphic* g = it->graphic;
    if (!g->raycastTarget() || g->gameObject().destroyRequested() || !it->blocksRaycasts) continue;
    if (!TakesPointerEvents(it->canvas) || !g->RaycastAt(screenPoint, it->localToScreen, it->rect)) continue;
    return {&g->gameObject(), screenPoint};
  }
  return {};
}

Vector2 EventSystem::ScreenToLocal(const Transform& rect, Vector2 screenPoint) {
  Vector2 world = screenPoint;
  for (GameObject* o = &rect.gameObject(); o != nullptr; o = o->parent()) {
    if (auto* canvas = o->GetComponent<Canvas>()) {
      world = canvas->rootCanvas()->ScreenToWorld(screenPoint);
      break;
    }
  }
  return rect.LocalToWorld().Inverse().Apply(world);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* data = pointerData(pointerId);
  return data != nullptr && data->pointerCurrentRaycast.gameObject.get() != nullptr;
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::Process() {
  std::shared_ptr<Component> keep = shared_from_this();
  ProcessPointer(0, Input::mousePosition(), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), true);
  ProcessMouseButtons();

  std::vector<Touch> fingers;
  for (int i = 0; i < Input::touchCountPastHold(); ++i) {
    if (Touch t = Input::GetTouchPastHold(i); t.fingerId != 0) fingers.push_back(t);
  }
  for (const Touch& t : fingers) {
    if (!isActiveAndEnabled()) return;
    const bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    ProcessPointer(t.fingerId, t.position, t.phase == TouchPhase::Began, released, false);
  }
  // Fingers that vanished without a release (input reset) are forgotten.
  std::erase_if(pointers_, [&](const auto& entry) {
    return entry.first != 0 && std::none_of(fingers.begin(), fingers.end(),
                                            [&](const Touch& t) { return t.fingerId == entry.first; });
  });

  const float wheel = Input::GetAxis("Mouse ScrollWheel");
  if (wheel != 0 && isActiveAndEnabled()) {
    PointerEventData& mouse = pointers_[0];
    mouse.scrollDelta = {0, wheel};
    ExecuteHierarchy<IScrollHandler>(mouse.pointerCurrentRaycast.gameObject.get(),
                                     [&](auto& h) { h.OnScroll(mouse); });
  }
  if (isActiveAndEnabled()) keyboardFocus_.Process();
}

void EventSystem::StartButtonPress(PointerEventData::InputButton button, bool chord) {
  PointerEventData& data = buttonPress_.data;
  data = {};
  data.pointerId = 0;
  data.button = button;
  data.position = data.pressPosition = Input::mousePosition();
  data.pointerCurrentRaycast = data.pointerPressRaycast = Raycast(data.position);
  GameObject* over = data.pointerCurrentRaycast.gameObject.get();
  data.rawPointerPress = over;
  data.pointerPress = GetEventHandler<IMouseButtonHandler>(over);
  data.eligibleForClick = true;
  buttonPress_.active = true;
  buttonPress_.chord = chord;
  if (chord) {
    // The left press under way is half of the chord now: it must not click or act on its release.
    PointerEventData& left = pointers_[0];
    left.buttonChord = true;
    left.eligibleForClick = false;
  }
  Execute<IMouseButtonHandler>(data.pointerPress.get(), [&](auto& h) { h.OnMouseButtonDown(data); });
}

void EventSystem::ProcessMouseButtons() {
  using Button = PointerEventData::InputButton;
  const bool left = Input::GetMouseButton(0);
  const bool right = Input::GetMouseButton(1);
  if (buttonPress_.active) {
    PointerEventData& data = buttonPress_.data;
    const bool ends = buttonPress_.chord             ? !left || !right
                      : data.button == Button::Right ? !right
                                                     : !Input::GetMouseButton(2);
    if (!ends) {
      // The left button joining a right press turns it into a chord.
      if (data.button == Button::Right && Input::GetMouseButtonDown(0))
        StartButtonPress(Button::Middle, true);
      return;
    }
    buttonPress_.active = false;
    data.position = Input::mousePosition();
    data.pointerCurrentRaycast = Raycast(data.position);
    GameObject* press = data.pointerPress.get();
    data.eligibleForClick = press != nullptr && press == GetEventHandler<IMouseButtonHandler>(
                                                             data.pointerCurrentRaycast.gameObject.get());
    Execute<IMouseButtonHandler>(press, [&](auto& h) { h.OnMouseButtonUp(data); });
    return;
  }
  if (!isActiveAndEnabled()) return;
  if (Input::GetMouseButtonDown(2)) {
    StartButtonPress(Button::Middle, false);
  } else if (right && (Input::GetMouseButtonDown(1) || Input::GetMouseButtonDown(0))) {
    // The second of the two buttons down makes the chord.
    if (left) {
      StartButtonPress(Button::Middle, true);
    } else if (Input::GetMouseButtonDown(1)) {
      StartButtonPress(Button::Right, false);
    }
  }
}

void EventSystem::ProcessPointer(int pointerId, Vector2 position, bool pressed, bool released, bool isMouse) {
  if (!isActiveAndEnabled()) return;
  const bool known = pointers_.contains(pointerId);
  PointerEventData& data = pointers_[pointerId];
  data.pointerId = pointerId;
  data.delta = known ? position - data.position : Vector2{};
  data.position = position;
  data.scrollDelta = {};

  // The mouse standing still over an idle screen needs no hit test each frame.
  const bool wheel = isMouse && Input::GetAxis("Mouse ScrollWheel") != 0;
  if (!isMouse || !known || pressed || released || wheel || data.IsPointerMoving() || data.pointerPress ||
      data.pointerDrag) {
    data.pointerCurrentRaycast = Raycast(position);
  }
  GameObject* over = data.pointerCurrentRaycast.gameObject.get();

  // The movement of the release frame still belongs to the drag.
  if (released && data.IsPointerMoving()) ProcessDrag(data);
  if (pressed) Press(data, over);
  if (released) Release(data, over, isMouse);
  if (!released) {
    if (data.pointerEnter.get() != over) HandleEnterExit(data, over);
    ProcessDrag(data);
  }
  if (released && !isMouse) pointers_.erase(pointerId);
}

void EventSystem::Press(PointerEventData& data, GameObject* over) {
  data.eligibleForClick = true;
  data.buttonChord = false;
  data.delta = {};
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;

  DeselectIfSelectionChanged(over);
  if (data.pointerEnter.get() != over) HandleEnterExit(data, over);

  GameObject* press = ExecuteHierarchy<IPointerDownHandler>(over, [&](auto& h) { h.OnPointerDown(data); });
  if (press == nullptr) press = GetEventHandler<IPointerClickHandler>(over);

  const float now = Time::unscaledTime();
  if (press != nullptr && press == data.pointerPress.get() && now - data.clickTime < kMultiClickSeconds) {
    ++data.clickCount;
  } else {
    data.clickCount = 1;
  }
  data.clickTime = now;
  data.pointerPress = press;
  data.rawPointerPress = over;

  data.pointerDrag = GetEventHandler<IDragHandler>(over);
  Execute<IInitializePotentialDragHandler>(data.pointerDrag.get(),
                                           [&](auto& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Release(PointerEventData& data, GameObject* over, bool isMouse) {
  GameObject* press = data.pointerPress.get();
  Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(data); });
  if (press != nullptr && press == GetEventHandler<IPointerClickHandler>(over) && data.eligibleForClick &&
      !data.dragging) {
    Execute<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(data); });
  }
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;

  if (data.dragging) Execute<IEndDragHandler>(data.pointerDrag.get(), [&](auto& h) { h.OnEndDrag(data); });
  data.dragging = false;
  data.pointerDrag = nullptr;

  if (isMouse) {
    if (data.pointerEnter.get() != over) HandleEnterExit(data, over);
  } else {
    ExitAll(data);  // a lifted finger hovers nowhere
  }
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.get();
  if (!data.IsPointerMoving() || drag == nullptr) return;
  if (!data.dragging) {
    const Vector2 moved = data.position - data.pressPosition;
    const auto threshold = static_cast<float>(pixelDragThreshold_);
    if (data.useDragThreshold && moved.x * moved.x + moved.y * moved.y < threshold * threshold) return;
    data.dragging = true;
    Execute<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(data); });
  }
  if (GameObject* press = data.pointerPress.get(); press != drag) {
    // The press turned into a drag of something else: the pressed object is released untouched.
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(data); });
  }
  Execute<IDragHandler>(data.pointerDrag.get(), [&](auto& h) { h.OnDrag(data); });
}

void EventSystem::ExitAll(PointerEventData& data) {
  // Innermost first: up the chain from the object entered, then whatever else is still listed
  // (objects moved elsewhere meanwhile).
  std::vector<Ref<GameObject>> order;
  for (GameObject* o = data.pointerEnter.get(); o != nullptr; o = o->parent()) {
    if (std::find(data.hovered.begin(), data.hovered.end(), o) != data.hovered.end()) order.emplace_back(o);
  }
  for (const Ref<GameObject>& o : data.hovered) {
    if (o && std::find(order.begin(), order.end(), o) == order.end()) order.push_back(o);
  }
  data.hovered.clear();
  data.pointerEnter = nullptr;
  for (const Ref<GameObject>& o : order)
    Execute<IPointerExitHandler>(o.get(), [&](auto& h) { h.OnPointerExit(data); });
}

void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
  GameObject* oldEnter = data.pointerEnter.get();
  if (newEnter == nullptr || oldEnter == nullptr) {
    ExitAll(data);
    if (newEnter == nullptr) return;
  }
  if (oldEnter == newEnter) return;
  GameObject* common = CommonRoot(oldEnter, newEnter);

  // Exits from the object left up to (not including) the common ancestor, innermost first.
  std::vector<Ref<GameObject>> left;
  for (GameObject* o = oldEnter; o != nullptr && o != common; o = o->parent()) left.emplace_back(o);
  // Enters from the object entered up to the common ancestor.
  std::vector<Ref<GameObject>> entered;
  for (GameObject* o = newEnter; o != nullptr && o != common; o = o->parent()) entered.emplace_back(o);

  for (const Ref<GameObject>& o : left) {
    std::erase(data.hovered, o);
    Execute<IPointerExitHandler>(o.get(), [&](auto& h) { h.OnPointerExit(data); });
  }
  data.pointerEnter = newEnter;
  for (const Ref<GameObject>& o : entered) {
    data.hovered.push_back(o);
    Execute<IPointerEnterHandler>(o.get(), [&](auto& h) { h.OnPointerEnter(data); });
  }
}

void EventSystem::DeselectIfSelectionChanged(GameObject* pressed) {
  if (GetEventHandler<ISelectHandler>(pressed) != selected_.get()) SetSelectedGameObject(nullptr);
}

}  // namespace engine
