#include <gtest/gtest.h>

#include <functional>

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
  // The image scale of the cells a number's press shrank.
  std::vector<float> PreviewScales(int x, int y) {
    std::vector<float> scales;
    for (const Element* c : Cell(x, y)->NotOpenNoFlag)
      scales.push_back(c->m_image->transform().localScale().x);
    return scales;
  }
  // A drag of the mouse finger from `from` by `by` pixels on a pressed cell, as the event system
  // delivers it: begin, drag.
  void DragBy(int x, int y, engine::Vector2 from, float by) {
    Finger(InputEvent::Type::PointerMove, 0, {from.x + by, from.y});
    PointerEventData move = At({from.x + by, from.y});
    Cell(x, y)->OnBeginDrag(*Cell(x, y)->btn, move);
    Cell(x, y)->OnDrag(*Cell(x, y)->btn, move);
  }
  void EndDrag(int x, int y, engine::Vector2 at) {
    PointerEventData end = At(at);
    Cell(x, y)->OnEndDrag(*Cell(x, y)->btn, end);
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
  // 0.4 s and 0.48 s dig, 0.5 s flags.
  for (const Case& c : {Case{24, false}, Case{29, false}, Case{31, true}}) {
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

// The mark of a long press lasts until the next press, whatever that press is. Here the cell is
// long-pressed twice (flag, unflag), opened as a number by a spreading, then pressed as a number.
TEST_F(ElementInputTest, LongPressIsForgottenAtTheNextPress) {
  Hold(5, 3, 0.6f);
  Hold(5, 3, 0.6f);
  ASSERT_EQ(Cell(5, 3)->elementTag, ElementTag::NotBomb);
  board->FlagBlock(false);
  for (auto [x, y] : {std::pair{4, 3}, {6, 2}, {6, 3}}) Tap(x, y);  // (4,3) is a wrong flag
  board->FlagBlock(true);
  Tap(2, 4);  // the area above the wall opens; (5,3) borders three mines of the wall
  ASSERT_EQ(Cell(5, 3)->elementTag, ElementTag::Number);
  Down(5, 3);
  EXPECT_EQ(PreviewScales(5, 3), (std::vector<float>{0.8f}));  // (6,4), the mine left unflagged
  Up(5, 3);
  // The release chorded: three flags on the 3, one of them wrong, so the chord met the mine (which
  // the loss then shows shrunk, as every mine it reveals).
  EXPECT_EQ(board->curRunState, GameRunState::Over);
  EXPECT_EQ(services.faces.back(), "i_emoji_lose");
}

TEST_F(ElementInputTest, NumberPressSoundsAndPreviewsAndItsReleaseChordsInEitherMode) {
  for (OperationState mode : {OperationState::ClearBomb, OperationState::MackFlag}) {
    SCOPED_TRACE(static_cast<int>(mode));
    board->RefreshGame();
    PlaceWall();
    Tap(1, 1);  // a 1 next to the mine at (0,0)
    ASSERT_EQ(Cell(1, 1)->elementTag, ElementTag::Number);
    board->FlagBlock(false);
    Tap(0, 0);
    board->currentOpState = mode;
    services.effects.clear();
    Down(1, 1);
    EXPECT_EQ(services.effects, std::vector<std::string>{"Audio/ui_keytone"});
    EXPECT_EQ(PreviewScales(1, 1), std::vector<float>(7, 0.8f));
    Up(1, 1);
    EXPECT_EQ(PreviewScales(1, 1), std::vector<float>(7, 1.0f));
    EXPECT_EQ(Cell(0, 0)->elementTag, ElementTag::FlagBombReal);   // a tap on a number flags nothing
    for (auto [x, y] : {std::pair{0, 1}, {1, 0}, {2, 2}, {5, 7}})  // the chord opened the area
      EXPECT_EQ(Cell(x, y)->elementState, ElementState::Opened) << x << "," << y;
  }
}

// A chord of the mouse's buttons on a number: the tap's sound and preview come once, whether the
// left button's press began it or the middle button's press alone did.
TEST_F(ElementInputTest, AButtonChordOnANumberSoundsOnceAndChords) {
  for (const bool leftFirst : {true, false}) {
    SCOPED_TRACE(leftFirst ? "left press first" : "middle press alone");
    board->RefreshGame();
    PlaceWall();
    Tap(1, 1);
    ASSERT_EQ(Cell(1, 1)->elementTag, ElementTag::Number);
    board->FlagBlock(false);
    Tap(0, 0);
    board->FlagBlock(true);
    services.effects.clear();
    if (leftFirst) Down(1, 1);
    PointerEventData chord = At({10, 10});
    chord.button = PointerEventData::InputButton::Middle;
    chord.eligibleForClick = true;
    Cell(1, 1)->OnButtonDown(*Cell(1, 1)->btn, chord);
    EXPECT_EQ(services.effects, std::vector<std::string>{"Audio/ui_keytone"});
    EXPECT_EQ(PreviewScales(1, 1), std::vector<float>(7, 0.8f));
    Cell(1, 1)->OnButtonUp(*Cell(1, 1)->btn, chord);
    EXPECT_EQ(PreviewScales(1, 1), std::vector<float>(7, 1.0f));
    for (auto [x, y] : {std::pair{0, 1}, {1, 0}, {2, 2}, {5, 7}})
      EXPECT_EQ(Cell(x, y)->elementState, ElementState::Opened) << x << "," << y;
    EXPECT_EQ(Cell(0, 0)->elementTag, ElementTag::FlagBombReal);
  }
}

// The keyboard's dig sounds as a tap's press does, on a covered cell and on a number, and is silent
// on an open empty cell, where it does nothing.
TEST_F(ElementInputTest, AKeyDigSoundsWhereItActs) {
  struct Case {
    int x, y;
    std::vector<std::string> effects;
    ElementState after;
  };
  const Case cases[] = {
      {8, 4, {"Audio/ui_keytone"}, ElementState::Opened},  // covered: opens the area below the wall
      {9, 0, {}, ElementState::Opened},                    // opened and empty by it
      {5, 4, {"Audio/ui_keytone"}, ElementState::Opened},  // covered: shows its 3
      {5, 4, {"Audio/ui_keytone"}, ElementState::Opened},  // the number: a chord, here with no flag
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    services.effects.clear();
    Cell(c.x, c.y)->KeyDig();
    EXPECT_EQ(services.effects, c.effects);
    EXPECT_EQ(Cell(c.x, c.y)->elementState, c.after);
  }
  EXPECT_EQ(Cell(6, 4)->elementState, ElementState::NotOpened);  // the chord with no flag dug no mine
}

TEST_F(ElementInputTest, DraggingAwayFromANumberRestoresThePreviewWithoutAChord) {
  for (OperationState mode : {OperationState::ClearBomb, OperationState::MackFlag}) {
    SCOPED_TRACE(static_cast<int>(mode));
    board->RefreshGame();
    PlaceWall();
    Tap(1, 1);
    board->FlagBlock(false);
    Tap(0, 0);
    board->currentOpState = mode;
    Down(1, 1, {200, 300});
    DragBy(1, 1, {200, 300}, 150);
    Up(1, 1, {350, 300});
    EndDrag(1, 1, {350, 300});
    EXPECT_EQ(PreviewScales(1, 1), std::vector<float>(7, 1.0f));
    EXPECT_EQ(Cell(0, 1)->elementState, ElementState::NotOpened);  // no chord
    EXPECT_EQ(Cell(1, 1)->elementState, ElementState::Opened);
  }
}

// A drag during which a second finger came down ends as a drag all the same: the cell answers the
// next tap.
TEST_F(ElementInputTest, DragEndedWithASecondFingerDownLeavesTheCellAnswering) {
  Down(4, 4, {200, 300});
  DragBy(4, 4, {200, 300}, 150);
  ASSERT_TRUE(Cell(4, 4)->isOnDrag);
  Finger(InputEvent::Type::PointerDown, 1, {600, 300});
  Tick();  // the controller's frame sees two fingers: a pinch
  ASSERT_TRUE(board->isShrink);
  Up(4, 4, {350, 300});
  EndDrag(4, 4, {350, 300});
  Finger(InputEvent::Type::PointerUp, 1, {600, 300});
  Input::BeginFrame();  // the lifted fingers are gone
  Tick();
  ASSERT_FALSE(board->isShrink);
  Tap(4, 4);
  EXPECT_EQ(Cell(4, 4)->elementState, ElementState::Opened);
}

TEST_F(ElementInputTest, ReleaseAfterALongPressStartsTheClock) {
  ASSERT_EQ(board->curRunState, GameRunState::Start);
  Down(4, 4);
  Tick(31);
  ASSERT_EQ(Cell(4, 4)->elementState, ElementState::Flaged);
  EXPECT_EQ(board->curRunState, GameRunState::Start);  // the long press alone does not
  Up(4, 4);
  EXPECT_EQ(board->curRunState, GameRunState::Runing);
  Tick(61);
  EXPECT_EQ(board->curCountDown, 1);
}

// Flagging and unflagging by a long press in dig mode: the press scares the face, the toggle, still
// under the finger, puts the normal face back.
TEST_F(ElementInputTest, LongPressTogglesTheFlagWithTheNormalFace) {
  struct Case {
    int x, y;
    ElementTag flagged, unflagged;
  };
  for (const Case& c : {Case{0, 0, ElementTag::FlagBombReal, ElementTag::Bomb},
                        Case{4, 4, ElementTag::FlagBombFalse, ElementTag::NotBomb}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    for (ElementTag expected : {c.flagged, c.unflagged}) {
      Down(c.x, c.y);
      ASSERT_EQ(services.faces.back(), "i_emoji_scare");
      Tick(31);
      ASSERT_EQ(Cell(c.x, c.y)->elementTag, expected);
      EXPECT_EQ(services.faces.back(), "i_emoji_normal");
      Up(c.x, c.y);
    }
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
  // Half the container's width (780 / 2 = 390) of spreading raises the scale by one; the grid's
  // position grows and shrinks with it.
  const Step steps[] = {{100, 1}, {490, 2}, {880, 2.5f}, {100, 1}};
  grid->SetLocalPosition({40, -30, 0});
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
    EXPECT_NEAR(grid->localPosition().x, 40 * s.scale, 1e-3) << s.distance;
    EXPECT_NEAR(grid->localPosition().y, -30 * s.scale, 1e-3) << s.distance;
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

// The wheel has no guard: it zooms after the round, during a pinch, with two fingers down, and
// from any object.
TEST_F(ElementInputTest, WheelZoomsWhateverTheBoardIsDoing) {
  board->cellMaxScale = 2;
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool fromAnotherObject;
  };
  const Case cases[] = {
      {"round over", [&] { board->curRunState = GameRunState::Over; }, false},
      {"pinch", [&] { board->isShrink = true; }, false},
      {"two fingers",
       [&] {
         Finger(InputEvent::Type::PointerDown, 0, {10, 10});
         Finger(InputEvent::Type::PointerDown, 1, {300, 10});
       },
       false},
      {"another object", [] {}, true},
  };
  int x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    board->RefreshGame();
    Input::Reset();
    content->SetLocalScale(engine::Vector3::one());
    c.arrange();
    InputEvent wheel;
    wheel.type = InputEvent::Type::Wheel;
    wheel.wheel = 1;
    Input::Feed(wheel);
    Input::BeginFrame();
    Element* cell = Cell(x++, 0);  // each cell keeps its own zoom value
    PointerEventData e;
    cell->OnScroll(c.fromAnotherObject ? board->gameObject() : *cell->btn, e);
    EXPECT_NEAR(content->localScale().x, 1.01f, 1e-5);
  }
}

}  // namespace
}  // namespace bombclear::test
