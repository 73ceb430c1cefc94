#include <gtest/gtest.h>

#include "board/Defines.h"
#include "board/EventTriggerListener.h"
#include "engine/device/Vibration.h"
#include "engine/input/Input.h"
#include "engine/ui/EventTrigger.h"
#include "tests/board/BoardFixture.h"

namespace bombclear::test {
namespace {

using engine::Input;
using engine::InputEvent;
using engine::PointerEventData;

// The pointer handlers of the cells, driven the way the event system drives them, with the
// touches of the engine's input behind them.
class ElementInputTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    Input::Reset();
    engine::Vibration::ResetCount();
    StartRound(0);
    Tick();  // the cells start and register their handlers
    PlaceWall();
  }
  void TearDown() override {
    Input::Reset();
    BoardFixture::TearDown();
  }

  // Nine mines: (0,0) and a wall across row 6, so an opening above or below it stays on its side.
  void PlaceWall() { PlaceMines({{0, 0}, {6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}, {6, 6}, {6, 7}}); }

  void Finger(InputEvent::Type type, int id, engine::Vector2 at) {
    InputEvent e;
    e.type = type;
    e.pointerId = id;
    e.position = at;
    Input::Feed(e);
    Input::BeginFrame();
  }
  PointerEventData At(engine::Vector2 at) {
    PointerEventData e;
    e.position = e.pressPosition = at;
    return e;
  }
  void Down(int x, int y, engine::Vector2 at = {10, 10}) {
    Finger(InputEvent::Type::PointerDown, 0, at);
    PointerEventData e = At(at);
    Element* cell = Cell(x, y);
    cell->OnPointerDown(*cell->btn, e);
    cell->OnINPDrag(*cell->btn, e);
  }
  void Up(int x, int y, engine::Vector2 at = {10, 10}) {
    Finger(InputEvent::Type::PointerUp, 0, at);
    PointerEventData e = At(at);
    Element* cell = Cell(x, y);
    cell->OnPointerUp(*cell->btn, e);
  }
  void Tap(int x, int y) {
    Down(x, y);
    Tick();
    Up(x, y);
  }
};

TEST_F(ElementInputTest, CellsRegisterTheirHandlersOnTheButton) {
  auto* listener = Cell(3, 3)->btn->GetComponent<EventTriggerListener>();
  ASSERT_NE(listener, nullptr);
  EXPECT_TRUE(listener->OnUp && listener->OnDown && listener->OnDrg && listener->OnIPDrag &&
              listener->OnBegDrag && listener->OnEnDrag && listener->OnScrollEvent);
  EXPECT_FALSE(listener->OnClick);
}

// The listener is the engine's event trigger with one slot per kind on top: the trigger's own
// handling of an event runs first, then the slot, which gets the listener's object.
TEST_F(ElementInputTest, ListenerSlotsRunAfterTheEngineTriggerHandling) {
  using engine::EventTriggerType;
  engine::GameObject* object = engine::GameObject::Create("Button");
  EventTriggerListener* listener = EventTriggerListener::Get(*object);
  EXPECT_EQ(EventTriggerListener::Get(*object), listener);
  auto* trigger = object->GetComponent<engine::EventTrigger>();
  ASSERT_NE(trigger, nullptr);
  using Slot = EventTriggerListener::Delegate EventTriggerListener::*;
  using Handler = void (EventTriggerListener::*)(PointerEventData&);
  struct Case {
    EventTriggerType type;
    Slot slot;
    Handler handler;
  };
  const Case cases[] = {
      {EventTriggerType::PointerUp, &EventTriggerListener::OnUp, &EventTriggerListener::OnPointerUp},
      {EventTriggerType::PointerDown, &EventTriggerListener::OnDown, &EventTriggerListener::OnPointerDown},
      {EventTriggerType::PointerExit, &EventTriggerListener::OnExit, &EventTriggerListener::OnPointerExit},
      {EventTriggerType::PointerEnter, &EventTriggerListener::OnEnter, &EventTriggerListener::OnPointerEnter},
      {EventTriggerType::Drag, &EventTriggerListener::OnDrg, &EventTriggerListener::OnDrag},
      {EventTriggerType::InitializePotentialDrag, &EventTriggerListener::OnIPDrag,
       &EventTriggerListener::OnInitializePotentialDrag},
      {EventTriggerType::BeginDrag, &EventTriggerListener::OnBegDrag, &EventTriggerListener::OnBeginDrag},
      {EventTriggerType::EndDrag, &EventTriggerListener::OnEnDrag, &EventTriggerListener::OnEndDrag},
      {EventTriggerType::Scroll, &EventTriggerListener::OnScrollEvent, &EventTriggerListener::OnScroll},
  };
  std::vector<std::string> calls;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    calls.clear();
    trigger->AddListener(c.type, [&](PointerEventData&) { calls.push_back("trigger"); });
    listener->*c.slot = [&](engine::GameObject& o, PointerEventData&) {
      calls.push_back(&o == object ? "slot" : "slot on another object");
    };
    PointerEventData e;
    (listener->*c.handler)(e);
    EXPECT_EQ(calls, (std::vector<std::string>{"trigger", "slot"}));
  }
  calls.clear();
  trigger->AddListener(EventTriggerType::PointerClick,
                       [&](PointerEventData&) { calls.push_back("trigger"); });
  listener->OnClick = [&](engine::GameObject&) { calls.push_back("slot"); };
  PointerEventData e;
  listener->OnPointerClick(e);
  EXPECT_EQ(calls, (std::vector<std::string>{"trigger", "slot"}));
}

TEST_F(ElementInputTest, TapDigsOrFlagsByMode) {
  Tap(8, 4);  // dig mode: opens (the empty area below the wall)
  EXPECT_EQ(Cell(8, 4)->elementState, ElementState::Opened);
  EXPECT_EQ(Cell(9, 0)->elementState, ElementState::Opened);
  EXPECT_EQ(board->curRunState, GameRunState::Runing);  // the first release starts the clock

  board->FlagBlock(false);
  Tap(0, 0);  // flag mode: a flag
  EXPECT_EQ(Cell(0, 0)->elementTag, ElementTag::FlagBombReal);
  board->FlagBlock(true);
  Tap(0, 0);  // dig mode on a flag: nothing
  EXPECT_EQ(Cell(0, 0)->elementTag, ElementTag::FlagBombReal);
  EXPECT_EQ(Cell(0, 0)->elementState, ElementState::Flaged);
  board->FlagBlock(false);
  Tap(0, 0);  // flag mode on a flag: the flag goes
  EXPECT_EQ(Cell(0, 0)->elementTag, ElementTag::Bomb);
  EXPECT_EQ(Cell(0, 0)->elementState, ElementState::NotOpened);
}

TEST_F(ElementInputTest, PressFacesAndSoundsInDigMode) {
  Down(4, 4);
  EXPECT_EQ(services.faces.back(), "i_emoji_scare");
  EXPECT_EQ(services.effects.back(), "Audio/ui_keytone");
  Up(4, 4);
  EXPECT_EQ(services.faces.back(), "i_emoji_normal");
}

TEST_F(ElementInputTest, HoldingFlagsAtHalfASecondAndTheReleaseDoesNothingMore) {
  struct Case {
    int frames;  // at 60 frames a second
    bool flagged;
  };
  for (const Case& c : {Case{24, false}, Case{31, true}}) {  // 0.4 s digs, 0.5 s flags
    SCOPED_TRACE(c.frames);
    board->RefreshGame();
    PlaceWall();
    engine::Vibration::ResetCount();
    Down(4, 4);
    Tick(c.frames);
    EXPECT_EQ(Cell(4, 4)->elementState, c.flagged ? ElementState::Flaged : ElementState::NotOpened);
    EXPECT_EQ(engine::Vibration::requestCount(), c.flagged ? 1 : 0);
    Up(4, 4);
    EXPECT_EQ(Cell(4, 4)->elementState, c.flagged ? ElementState::Flaged : ElementState::Opened);
  }
}

TEST_F(ElementInputTest, LongPressDoesNotVibrateWhenVibrationIsOff) {
  Defines::SetViberate_On(false);
  Down(4, 4);
  Tick(40);
  EXPECT_EQ(Cell(4, 4)->elementState, ElementState::Flaged);
  EXPECT_EQ(engine::Vibration::requestCount(), 0);
}

TEST_F(ElementInputTest, NumberPressPreviewsAndReleaseChords) {
  Tap(1, 1);  // a 1 next to the mine at (0,0)
  ASSERT_EQ(Cell(1, 1)->elementTag, ElementTag::Number);
  board->FlagBlock(false);
  Tap(0, 0);
  board->FlagBlock(true);
  Down(1, 1);
  for (Element* c : Cell(1, 1)->NotOpenNoFlag) EXPECT_FLOAT_EQ(c->m_image->transform().localScale().x, 0.8f);
  ASSERT_FALSE(Cell(1, 1)->NotOpenNoFlag.empty());
  Up(1, 1);
  for (Element* c : Cell(1, 1)->NotOpenNoFlag) {
    EXPECT_FLOAT_EQ(c->m_image->transform().localScale().x, 1.0f);
    EXPECT_EQ(c->elementState, ElementState::Opened);
  }
}

TEST_F(ElementInputTest, DragThresholdIsAHundredPixels) {
  struct Case {
    float distance;
    bool tapped;
  };
  for (const Case& c : {Case{99, true}, Case{100, false}}) {
    SCOPED_TRACE(c.distance);
    board->RefreshGame();
    PlaceWall();
    Down(4, 4, {200, 300});
    Finger(InputEvent::Type::PointerMove, 0, {200 + c.distance, 300});
    PointerEventData move = At({200 + c.distance, 300});
    Cell(4, 4)->OnBeginDrag(*Cell(4, 4)->btn, move);
    Cell(4, 4)->OnDrag(*Cell(4, 4)->btn, move);
    EXPECT_EQ(Cell(4, 4)->isOnDrag, !c.tapped);
    Up(4, 4, {200 + c.distance, 300});
    Cell(4, 4)->OnEndDrag(*Cell(4, 4)->btn, move);
    EXPECT_EQ(Cell(4, 4)->elementState, c.tapped ? ElementState::Opened : ElementState::NotOpened);
    EXPECT_EQ(board->curRunState, GameRunState::Runing);  // a drag's release starts the clock too
  }
}

TEST_F(ElementInputTest, SecondFingerStopsTheCellsUntilBothAreLifted) {
  Finger(InputEvent::Type::PointerDown, 0, {10, 10});
  Finger(InputEvent::Type::PointerDown, 1, {300, 10});
  PointerEventData e = At({10, 10});
  Cell(4, 4)->OnPointerDown(*Cell(4, 4)->btn, e);
  EXPECT_FALSE(Cell(4, 4)->pressDown);
  Tick();  // the controller's frame sees the pinch
  EXPECT_TRUE(board->isShrink);
  Cell(4, 4)->OnPointerUp(*Cell(4, 4)->btn, e);
  EXPECT_EQ(Cell(4, 4)->elementState, ElementState::NotOpened);
  Finger(InputEvent::Type::PointerUp, 0, {10, 10});
  Finger(InputEvent::Type::PointerUp, 1, {300, 10});
  Input::BeginFrame();
  Tick();
  EXPECT_FALSE(board->isShrink);
  Tap(4, 4);
  EXPECT_EQ(Cell(4, 4)->elementState, ElementState::Opened);
}

TEST_F(ElementInputTest, PinchScalesTheGridBetweenOneAndTwoAndAHalf) {
  struct Step {
    float distance;  // horizontal distance between the fingers
    float scale;
  };
  // Half the container's width (780 / 2 = 390) of spreading raises the scale by one.
  const Step steps[] = {{100, 1}, {490, 2}, {880, 2.5f}, {100, 1}};
  Finger(InputEvent::Type::PointerDown, 0, {500 - 50, 600});
  Finger(InputEvent::Type::PointerDown, 1, {500 + 50, 600});
  Tick();  // began: only remembers the distance
  for (const Step& s : steps) {
    for (int id : {0, 1}) {  // both fingers move in the same frame
      InputEvent move;
      move.type = InputEvent::Type::PointerMove;
      move.pointerId = id;
      move.position = {500 + (id == 0 ? -1 : 1) * s.distance / 2, 600};
      Input::Feed(move);
    }
    Input::BeginFrame();
    board->PinchZoom();
    EXPECT_NEAR(grid->localScale().x, s.scale, 1e-4) << s.distance;
  }
}

TEST_F(ElementInputTest, WheelZoomsTheContentWithinItsLimits) {
  board->cellMaxScale = 1.03f;
  InputEvent wheel;
  wheel.type = InputEvent::Type::Wheel;
  wheel.wheel = 1;
  PointerEventData e;
  for (float expected : {1.01f, 1.02f, 1.03f, 1.03f}) {
    Input::Feed(wheel);
    Input::BeginFrame();
    Cell(2, 2)->OnScroll(*Cell(2, 2)->btn, e);
    EXPECT_NEAR(content->localScale().x, expected, 1e-5);
  }
  board->ResetContentSize(0.2f);
  EXPECT_EQ(content->localScale().x, 1.0f);
}

}  // namespace
}  // namespace bombclear::test
