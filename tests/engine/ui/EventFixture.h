#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/EngineFixture.h"

namespace engine::testing {

// A screen of 1080 × 1920 pixels with one root canvas (scale 1, so canvas units are pixels and
// world (0, 0) is the screen's centre) that takes pointer events, an event system, and helpers that
// feed raw input and run frames.
class EventFixture : public support::EngineFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A plain image (a raycast target) covering `screenRect`, under `parent` (the canvas when null).
  GameObject* Box(const std::string& name, Rect screenRect, GameObject* parent = nullptr);

  static void Feed(InputEvent::Type type, int pointer, Vector2 at);
  static void Down(Vector2 at, int pointer = 0) { Feed(InputEvent::Type::PointerDown, pointer, at); }
  static void Move(Vector2 at, int pointer = 0) { Feed(InputEvent::Type::PointerMove, pointer, at); }
  static void Up(Vector2 at, int pointer = 0) { Feed(InputEvent::Type::PointerUp, pointer, at); }
  static void Wheel(float steps);
  static void Key(engine::Key key, bool down);
  static void Type(const std::string& text);
  // Press, then release in the next frame, each in a frame of its own.
  void Tap(Vector2 at, int pointer = 0);
  // Press at `from`, move in `steps` frames to `to`, release there.
  void Drag(Vector2 from, Vector2 to, int steps = 4, int pointer = 0);

  GameObject* canvas = nullptr;
  EventSystem* events = nullptr;
};

// Writes "<object>.<Event>" to a journal for every pointer event it gets.
class EventRecorder : public ComponentOf<EventRecorder>,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IInitializePotentialDragHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler,
                      public IScrollHandler {
 public:
  explicit EventRecorder(std::vector<std::string>* journal) : journal_(journal) {}

  void OnPointerEnter(PointerEventData& e) override { Note("Enter", e); }
  void OnPointerExit(PointerEventData& e) override { Note("Exit", e); }
  void OnPointerDown(PointerEventData& e) override { Note("Down", e); }
  void OnPointerUp(PointerEventData& e) override { Note("Up", e); }
  void OnPointerClick(PointerEventData& e) override { Note("Click", e); }
  void OnInitializePotentialDrag(PointerEventData& e) override { Note("PotentialDrag", e); }
  void OnBeginDrag(PointerEventData& e) override { Note("BeginDrag", e); }
  void OnDrag(PointerEventData& e) override { Note("Drag", e); }
  void OnEndDrag(PointerEventData& e) override { Note("EndDrag", e); }
  void OnScroll(PointerEventData& e) override { Note("Scroll", e); }

  // The event data of the last event received.
  PointerEventData last;
  std::function<void(const std::string&, PointerEventData&)> onEvent;

 private:
  void Note(const char* kind, PointerEventData& e) {
    journal_->push_back(name() + "." + kind);
    last = e;
    if (onEvent) onEvent(kind, e);
  }
  std::vector<std::string>* journal_;
};

}  // namespace engine::testing
