/*
 * Sets up the scene the UI event tests share and turns gestures into raw input. The feeding
 * helpers only hand an event to Input; it takes effect when a frame runs, so Tap and Drag tick
 * after each step, while tests that feed events directly must call Tick themselves.
 */
#include "tests/engine/ui/EventFixture.h"

#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"

namespace engine::testing {

void EventFixture::SetUp() {
  support::EngineFixture::SetUp();
  Input::Reset();
  Screen::Reset();
  // Box subtracts 540 and 960, the halves of this size, so the two must change together.
  Screen::SetSize(1080, 1920);
  canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<GraphicRaycaster>();
  events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

void EventFixture::TearDown() {
  support::EngineFixture::TearDown();
  Input::Reset();
  Screen::Reset();
}

GameObject* EventFixture::Box(const std::string& name, Rect screenRect, GameObject* parent) {
  GameObject* box = GameObject::Create(name, parent != nullptr ? parent : canvas);
  box->AddComponent<Image>();
  Transform& t = box->transform();
  t.SetSizeDelta({screenRect.width, screenRect.height});
  // Centre it on the rectangle's centre: world space has its origin at the screen's centre.
  const Vector2 centre{screenRect.x + screenRect.width / 2 - 540, screenRect.y + screenRect.height / 2 - 960};
  // Undoing the parent's transform keeps screenRect absolute at any depth. {100, 1000, 400, 80}
  // has its centre at (300, 1040), which is (-240, 80) in world space.
  const Affine2 toParent = box->parent()->transform().LocalToWorld().Inverse();
  const Vector2 local = toParent.Apply(centre);
  t.SetLocalPosition({local.x, local.y, 0});
  return box;
}

void EventFixture::Feed(InputEvent::Type type, int pointer, Vector2 at) {
  InputEvent e;
  e.type = type;
  e.pointerId = pointer;
  e.position = at;
  Input::Feed(e);
}

void EventFixture::Wheel(float steps) {
  InputEvent e;
  e.type = InputEvent::Type::Wheel;
  e.wheel = steps;
  Input::Feed(e);
}

void EventFixture::Key(engine::Key key, bool down) {
  InputEvent e;
  e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
  e.key = key;
  Input::Feed(e);
}

void EventFixture::Type(const std::string& text) {
  InputEvent e;
  e.type = InputEvent::Type::Text;
  e.text = text;
  Input::Feed(e);
}

void EventFixture::Tap(Vector2 at, int pointer) {
  Down(at, pointer);
  Tick();
  Up(at, pointer);
  Tick();
}

void EventFixture::Drag(Vector2 from, Vector2 to, int steps, int pointer) {
  Down(from, pointer);
  Tick();
  for (int i = 1; i <= steps; ++i) {
    // Four steps from y 150 to 250 give 175, 200, 225 and 250, so the release adds no movement of
    // its own.
    Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), pointer);
    Tick();
  }
  Up(to, pointer);
  Tick();
}

}  // namespace engine::testing
