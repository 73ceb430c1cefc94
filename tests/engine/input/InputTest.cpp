/*
 * Feeds hand-made events to the engine's static Input and checks what a game reads from it frame
 * by frame. The tests queue events with Input::Feed, call Input::BeginFrame to turn them into one
 * frame's state, and then read touches, mouse buttons, keys, wheel and text. The order matters:
 * several cases depend on an event being put off to a later BeginFrame, together with those fed
 * after it. Input is one state shared by the whole process, so the fixture resets it around each
 * test. The later cases add a holder, identified by address, that hides the input from ordinary
 * readers.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Input has no instance, so a held key, a live touch or a queued event would otherwise carry over
// into the next test. Resetting on both sides also shields these tests from what ran before them,
// and other suites from these.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }

  // Leaves the event's button at its default, which the tests read as mouse button 0 when the
  // pointer id is 0.
  static void Pointer(InputEvent::Type type, int id, Vector2 at) {
    InputEvent e;
    e.type = type;
    e.pointerId = id;
    e.position = at;
    Input::Feed(e);
  }
  static void Down(int id, Vector2 at) { Pointer(InputEvent::Type::PointerDown, id, at); }
  static void Move(int id, Vector2 at) { Pointer(InputEvent::Type::PointerMove, id, at); }
  static void Up(int id, Vector2 at) { Pointer(InputEvent::Type::PointerUp, id, at); }
  // Leaves the repeat flag at its default, so a KeyDown sent this way counts as a real press,
  // unlike those from the repeat lambda further down.
  static void KeyEvent(InputEvent::Type type, Key key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    Input::Feed(e);
  }
};

// One frame of the mouse's life as touch 0: what is fed, and what the frame then reads.
struct MouseFrame {
  const char* what;
  std::vector<InputEvent> events;
  // Includes a touch that ended in this frame: the release row expects 1, the row after it 0.
  int touches;
  TouchPhase phase;  // of touch 0 when there is one
  // Compared only when a touch is expected, so the empty value in rows without one is a filler.
  Vector2 delta;
  bool held, pressed, released;
  Vector2 mouse;
};

// Sets neither pointer id nor button; the table relies on their defaults meaning touch 0 and mouse
// button 0.
InputEvent Ev(InputEvent::Type type, Vector2 at) {
  InputEvent e;
  e.type = type;
  e.position = at;
  return e;
}

TEST_F(InputTest, MouseIsTouchZeroWhileItsButtonIsDown) {
  using T = InputEvent::Type;
  // The rows are successive frames of one run, so each starts from the state the previous one left
  // and they can't be reordered. The press leaves the pointer at (10,20); the two moves to (15,20)
  // and (18,24) then add up to one delta of (8,4). A move to the place already reached, as in
  // "move back", counts as Stationary.
  const MouseFrame frames[] = {
      {"hover", {Ev(T::PointerMove, {5, 5})}, 0, TouchPhase::Began, {}, false, false, false, {5, 5}},
      {"press", {Ev(T::PointerDown, {10, 20})}, 1, TouchPhase::Began, {0, 0}, true, true, false, {10, 20}},
      {"hold", {}, 1, TouchPhase::Stationary, {0, 0}, true, false, false, {10, 20}},
      {"move twice",
       {Ev(T::PointerMove, {15, 20}), Ev(T::PointerMove, {18, 24})},
       1,
       TouchPhase::Moved,
       {8, 4},
       true,
       false,
       false,
       {18, 24}},
      {"move back",
       {Ev(T::PointerMove, {18, 24})},
       1,
       TouchPhase::Stationary,
       {0, 0},
       true,
       false,
       false,
       {18, 24}},
      {"release", {Ev(T::PointerUp, {20, 24})}, 1, TouchPhase::Ended, {2, 0}, false, false, true, {20, 24}},
      {"after", {}, 0, TouchPhase::Began, {}, false, false, false, {20, 24}},
      {"hover again", {Ev(T::PointerMove, {1, 2})}, 0, TouchPhase::Began, {}, false, false, false, {1, 2}},
  };
  for (const MouseFrame& f : frames) {
    // All events of a row go in before the single BeginFrame, which folds them into one frame.
    for (const InputEvent& e : f.events) Input::Feed(e);
    Input::BeginFrame();
    SCOPED_TRACE(f.what);
    // A fatal check, since a wrong count here would make the following rows fail as well.
    ASSERT_EQ(Input::touchCount(), f.touches);
    if (f.touches > 0) {
      EXPECT_EQ(Input::GetTouch(0).phase, f.phase);
      EXPECT_EQ(Input::GetTouch(0).deltaPosition, f.delta);
      EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    }
    // In the release row the touch is still listed as Ended, yet the button already reads as not
    // held: held, pressed and released follow the button, not the touch count.
    EXPECT_EQ(Input::GetMouseButton(0), f.held);
    EXPECT_EQ(Input::GetMouseButtonDown(0), f.pressed);
    EXPECT_EQ(Input::GetMouseButtonUp(0), f.released);
    EXPECT_EQ(Input::mousePosition(), f.mouse);
  }
}

// The index given to GetTouch is the press order, not the finger id: finger 3 went down first and
// so comes before finger 0.
TEST_F(InputTest, FingersAreTouchesInPressOrderWithTheirOwnPhases) {
  Down(3, {100, 100});
  Input::BeginFrame();
  Down(0, {10, 10});
  // Moves finger 3 from (100,100), where the previous frame left it, which gives the delta of
  // (10,0) below.
  Move(3, {110, 100});
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(Input::mousePosition(), Vector2(10, 10)) << "only pointer 0 moves the mouse";

  Up(3, {110, 100});
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 2) << "an ended touch is still listed in its last frame";
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
  EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "a finger's release is not the mouse's";

  // The ended finger 3 now drops out and finger 0 slides from index 1 to index 0, so an index does
  // not identify a finger across frames; fingerId does.
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(5).phase, TouchPhase::Began) << "out of range gives a default touch";
  // The default touch has finger id 0, the same as a real finger 0, so the id alone can't tell a
  // caller that the index was out of range.
  EXPECT_EQ(Input::GetTouch(-1).fingerId, 0);
}

// A touch shows one phase per frame, so a release queued behind its own press is put off to the
// next frame. Frame one shows touch 0 as Began, frame two shows it as Ended at (2,2) with finger 1
// as Began, and frame three has finger 1 alone. Finger 1's press waits too, which keeps the events
// in their fed order.
TEST_F(InputTest, APressAndReleaseBetweenTwoFramesTakeOneFrameEach) {
  Down(0, {1, 1});
  Up(0, {2, 2});
  Down(1, {5, 5});
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 1) << "events after the deferred one wait with it";
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(2, 2));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 1);
}

// The right and middle buttons are buttons of the mouse, not touches; each keeps its own press per
// frame, and a click of one between two frames still reads as a press and then a release.
TEST_F(InputTest, TheOtherMouseButtonsAreNoTouches) {
  auto button = [](InputEvent::Type type, MouseButton which, Vector2 at) {
    InputEvent e;
    e.type = type;
    e.button = which;
    e.position = at;
    Input::Feed(e);
  };
  // The right button's release can't share a frame with its press, so it waits, and the middle
  // button's press queued behind it waits as well.
  button(InputEvent::Type::PointerDown, MouseButton::Right, {4, 5});
  button(InputEvent::Type::PointerUp, MouseButton::Right, {4, 5});
  button(InputEvent::Type::PointerDown, MouseButton::Middle, {6, 7});
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
  // GetMouseButton and its variants take an index: 0 is left, 1 is right and 2 is middle.
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(2)) << "events after the deferred release wait with it";

  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_TRUE(Input::GetMouseButtonDown(2));
  // The middle press moved the mouse to (6,7) without making a touch.
  EXPECT_EQ(Input::mousePosition(), Vector2(6, 7));
  EXPECT_EQ(Input::touchCount(), 0);

  Down(0, {8, 8});  // the left button with the middle one held: touch 0 as ever
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButton(2));
  // An index past the three buttons reads as not pressed.
  EXPECT_FALSE(Input::GetMouseButton(3));
}

// What hides the keyboard's cursor and focus mark: any pointer event of the frame, no key.
TEST_F(InputTest, AFrameKnowsWhetherAPointerEventCame) {
  InputEvent key;
  key.type = InputEvent::Type::KeyDown;
  key.key = Key::Space;
  Input::Feed(key);
  Input::BeginFrame();
  EXPECT_FALSE(Input::pointerEventThisFrame());
  // The wheel counts as a pointer event here although it moves nothing.
  for (const InputEvent::Type type : {InputEvent::Type::PointerMove, InputEvent::Type::Wheel}) {
    InputEvent e;
    e.type = type;
    e.wheel = 1;
    Input::Feed(e);
    Input::BeginFrame();
    EXPECT_TRUE(Input::pointerEventThisFrame()) << static_cast<int>(type);
    Input::BeginFrame();
    EXPECT_FALSE(Input::pointerEventThisFrame()) << "only in its own frame";
  }
}

TEST_F(InputTest, StrayPointerEventsChangeNothing) {
  // Neither finger 2 nor finger 4 is down, so its release or move must not create a touch.
  Up(2, {1, 1});
  Move(4, {3, 3});
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
  Down(2, {1, 1});
  Down(2, {7, 7});  // a repeated down of a held finger waits, then only moves it
  // The first frame takes the press at (1,1) and the second takes the repeated one, which reads as
  // a move to (7,7). With a single BeginFrame the touch would still be at (1,1).
  Input::BeginFrame();
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(7, 7));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
}

// Steps add up with their signs, 1 + 2 - 0.5 = 2.5, and the sum starts again from zero at the next
// BeginFrame.
TEST_F(InputTest, WheelAxisIsTheSumOfThisFramesSteps) {
  for (float step : {1.0f, 2.0f, -0.5f}) {
    InputEvent e;
    e.type = InputEvent::Type::Wheel;
    e.wheel = step;
    Input::Feed(e);
  }
  Input::BeginFrame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 2.5f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  Input::BeginFrame();
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
}

TEST_F(InputTest, KeysReadDownHeldAndUp) {
  using T = InputEvent::Type;
  KeyEvent(T::KeyDown, Key::Home);
  KeyEvent(T::KeyDown, Key::Home);  // a repeat while held
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Home));
  EXPECT_TRUE(Input::GetKey(Key::Home));
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetKeyDown(Key::Home));
  EXPECT_TRUE(Input::GetKey(Key::Home));
  KeyEvent(T::KeyUp, Key::Home);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyUp(Key::Home));
  EXPECT_FALSE(Input::GetKey(Key::Home));

  // A quick press between two frames is seen as both down and up.
  KeyEvent(T::KeyDown, Key::Return);
  // Unlike a pointer's release, a key's release is not put off: one BeginFrame reports both edges,
  // and GetKey already reads false.
  KeyEvent(T::KeyUp, Key::Return);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Return));
  EXPECT_TRUE(Input::GetKeyUp(Key::Return));
  EXPECT_FALSE(Input::GetKey(Key::Return));
}

// The keyboard's auto-repeat of a held key reads as GetKeyRepeat only: never as a new press.
TEST_F(InputTest, AutoRepeatOfAHeldKeyReadsAsRepeatNotAsAPress) {
  // Sends a KeyDown marked as the keyboard's own repeat; it counts only while the key is already
  // held.
  const auto repeat = [](Key key) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = key;
    e.repeat = true;
    Input::Feed(e);
  };
  using T = InputEvent::Type;
  KeyEvent(T::KeyDown, Key::Down);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Down));
  EXPECT_TRUE(Input::GetKeyRepeat(Key::Down)) << "a press is the first step";

  Input::BeginFrame();  // held, nothing new
  EXPECT_FALSE(Input::GetKeyRepeat(Key::Down));
  EXPECT_TRUE(Input::GetKey(Key::Down));

  repeat(Key::Down);
  repeat(Key::Down);  // two in one frame are one step
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyRepeat(Key::Down));
  EXPECT_FALSE(Input::GetKeyDown(Key::Down));
  EXPECT_TRUE(Input::GetKey(Key::Down));
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetKeyRepeat(Key::Down));

  // A repeat of a key that never went down is no press.
  repeat(Key::Space);
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetKeyDown(Key::Space));
  EXPECT_FALSE(Input::GetKeyRepeat(Key::Space));
  EXPECT_FALSE(Input::GetKey(Key::Space));

  // Under a layer that holds the keyboard the game reads no repeat either.
  const int layer = 0;
  Input::HoldInput(&layer);
  // The key is still held from above, so without the hold this would read as a repeat.
  repeat(Key::Down);
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetKeyRepeat(Key::Down));
  Input::ReleaseInput(&layer);

  // The release is handled before the repeat fed after it, so the key no longer counts as held and
  // the repeat is dropped.
  KeyEvent(T::KeyUp, Key::Down);
  repeat(Key::Down);  // a late repeat after the release
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyUp(Key::Down));
  EXPECT_FALSE(Input::GetKeyRepeat(Key::Down));
}

// One Back event drives the state of both keys, so code that asks for Escape also hears Back, on
// the press and on the release.
TEST_F(InputTest, BackKeyIsAlsoEscape) {
  KeyEvent(InputEvent::Type::KeyDown, Key::Back);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Back));
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  KeyEvent(InputEvent::Type::KeyUp, Key::Back);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
  EXPECT_FALSE(Input::GetKey(Key::Escape));
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
  // The middle piece is one character in two UTF-8 bytes; the pieces are joined in the order they
  // were fed.
  for (const char* piece : {"a", "\xC3\xA9", "z"}) {
    InputEvent e;
    e.type = InputEvent::Type::Text;
    e.text = piece;
    Input::Feed(e);
  }
  Input::BeginFrame();
  EXPECT_EQ(Input::inputString(), "a\xC3\xA9z");
  Input::BeginFrame();
  EXPECT_EQ(Input::inputString(), "");
}

// While a layer holds the input the game reads no key, text, wheel or touch; the holder reads keys.
TEST_F(InputTest, HeldInputReachesOnlyItsHolder) {
  using T = InputEvent::Type;
  // Both hold 0 but have different addresses, and the address is what tells the holder from a
  // stranger.
  const int ad = 0, other = 0;
  Input::HoldInput(&ad);
  KeyEvent(T::KeyDown, Key::Escape);
  InputEvent wheel;
  wheel.type = T::Wheel;
  wheel.wheel = 1;
  Input::Feed(wheel);
  InputEvent text;
  text.type = T::Text;
  text.text = "q";
  Input::Feed(text);
  Down(0, {5, 5});
  Down(1, {50, 5});
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  EXPECT_FALSE(Input::GetKey(Key::Escape));
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
  EXPECT_EQ(Input::inputString(), "");
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape, &ad));
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape, &other));

  // No touch either; the event system, which delivers them to the holder, reads them all.
  EXPECT_EQ(Input::touchCount(), 0);
  // Under the hold an index that has a touch behaves like one out of range and gives the default
  // touch.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2{});
  EXPECT_EQ(Input::touchCountPastHold(), 2);
  EXPECT_EQ(Input::GetTouchPastHold(1).position, (Vector2{50, 5}));

  Input::ReleaseInput(&other);  // not the holder: nothing changes
  EXPECT_TRUE(Input::InputHeld());
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  // Takes effect at once, with no BeginFrame between: the same frame's key press and both touches
  // become readable to the game.
  Input::ReleaseInput(&ad);
  EXPECT_FALSE(Input::InputHeld());
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));  // the state went on underneath
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).position, (Vector2{50, 5}));
  KeyEvent(T::KeyUp, Key::Escape);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
}

}  // namespace
}  // namespace engine
