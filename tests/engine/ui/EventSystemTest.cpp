/*
 * Checks how raw pointer input becomes UI events: which object is hit, which handler gets the
 * event, and in what order events arrive. Recorder components write "<object>.<Event>" lines into
 * one shared log, so a whole gesture can be compared as a list, across several objects. A test
 * usually places boxes, feeds input, runs frames and then reads the log, clearing it between
 * phases. Presses leaves out the hover events where they would only be noise.
 */
#include "engine/ui/EventSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/EventFixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Takes presses and clicks but no drags, like a button.
class PressOnly : public ComponentOf<PressOnly>,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IPointerClickHandler {
 public:
  explicit PressOnly(std::vector<std::string>* journal) : journal_(journal) {}
  void OnPointerDown(PointerEventData&) override { journal_->push_back(name() + ".Down"); }
  void OnPointerUp(PointerEventData&) override { journal_->push_back(name() + ".Up"); }
  void OnPointerClick(PointerEventData&) override { journal_->push_back(name() + ".Click"); }

 private:
  // Not owned: the vector has to outlive the component, which writes to it on each press, release
  // and click.
  std::vector<std::string>* journal_;
};

class EventSystemTest : public EventFixture {
 protected:
  // Each recorder made here shares the fixture's log, which is what makes the order between
  // different objects visible.
  EventRecorder* Recorded(const std::string& name, Rect rect, GameObject* parent = nullptr) {
    return Box(name, rect, parent)->AddComponent<EventRecorder>(&log);
  }
  // The journal without hover events, which most cases do not look at.
  std::vector<std::string> Presses() const {
    std::vector<std::string> out;
    for (const std::string& e : log) {
      if (!e.ends_with(".Enter") && !e.ends_with(".Exit")) out.push_back(e);
    }
    return out;
  }
  std::vector<std::string> log;
};

// The order of events for a gesture that starts on A (0..200 × 0..200): what each gesture yields.
struct GestureCase {
  // Also used as the suffix of the test's name, so it may hold only letters, digits and
  // underscores and must be unique.
  const char* name;
  std::vector<Vector2> path;  // press at the first point, a frame per further point, release at the last
  std::vector<std::string> expected;
};

class GestureTest : public EventSystemTest, public ::testing::WithParamInterface<GestureCase> {};

// B is there to show that it gets nothing: a gesture belongs to the object it started on, even
// when it ends over B.
TEST_P(GestureTest, EventsComeInTheStandardOrder) {
  Recorded("A", {0, 0, 200, 200});
  Recorded("B", {300, 0, 200, 200});
  const GestureCase& c = GetParam();
  Down(c.path.front());
  Tick();
  // A path of one point skips the loop and is a plain tap.
  for (size_t i = 1; i < c.path.size(); ++i) {
    Move(c.path[i]);
    Tick();
  }
  Up(c.path.back());
  Tick();
  EXPECT_THAT(Presses(), ElementsAreArray(c.expected));
}

// The drag threshold lies between these points: (55, 53) and (56, 50) are about 6 pixels from the
// press and start nothing, while (62, 50) is 12 away and starts a drag. BeginDrag and the first
// Drag come in the same frame. Once a drag has begun the click is lost, even if the pointer
// returns to its start, and Up comes before EndDrag.
INSTANTIATE_TEST_SUITE_P(
    Gestures, GestureTest,
    ::testing::Values(
        GestureCase{"Tap", {{50, 50}}, {"A.Down", "A.PotentialDrag", "A.Up", "A.Click"}},
        GestureCase{"WobbleBelowThreshold",
                    {{50, 50}, {55, 53}, {50, 50}},
                    {"A.Down", "A.PotentialDrag", "A.Up", "A.Click"}},
        GestureCase{"DragSuppressesClick",
                    {{50, 50}, {56, 50}, {62, 50}, {80, 50}},
                    {"A.Down", "A.PotentialDrag", "A.BeginDrag", "A.Drag", "A.Drag", "A.Up", "A.EndDrag"}},
        GestureCase{"DragBackToTheStartStillNoClick",
                    {{50, 50}, {70, 50}, {50, 50}},
                    {"A.Down", "A.PotentialDrag", "A.BeginDrag", "A.Drag", "A.Drag", "A.Up", "A.EndDrag"}},
        GestureCase{"ReleaseOverAnotherObject",
                    {{150, 50}, {155, 50}, {350, 50}},
                    {"A.Down", "A.PotentialDrag", "A.BeginDrag", "A.Drag", "A.Up", "A.EndDrag"}},
        GestureCase{"ReleaseMovesInItsOwnFrame",
                    {{50, 50}, {50, 50}, {80, 50}},
                    {"A.Down", "A.PotentialDrag", "A.BeginDrag", "A.Drag", "A.Up", "A.EndDrag"}},
        GestureCase{"PressOnNothing", {{700, 700}, {800, 800}}, {}}),
    [](const ::testing::TestParamInfo<GestureCase>& param) { return param.param.name; });

TEST_F(EventSystemTest, ReleaseOverAnotherObjectWithoutDragGivesNoClick) {
  // Jumping straight onto B between two frames: the jump itself is the drag's first movement.
  events->SetPixelDragThreshold(1000);
  Recorded("A", {0, 0, 200, 200});
  Recorded("B", {300, 0, 200, 200});
  Down({50, 50});
  Tick();
  Move({350, 50});
  Tick();
  Up({350, 50});
  Tick();
  EXPECT_THAT(Presses(), ElementsAre("A.Down", "A.PotentialDrag", "A.Up"));
}

TEST_F(EventSystemTest, PointerDataCarriesPositionsAndDeltas) {
  EventRecorder* a = Recorded("A", {0, 0, 400, 400});
  std::vector<PointerEventData> seen;
  // Copies the data at each drag event, because the recorder's own copy is overwritten by the next
  // one.
  a->onEvent = [&](const std::string& kind, PointerEventData& e) {
    if (kind == "BeginDrag" || kind == "Drag" || kind == "EndDrag") seen.push_back(e);
  };
  Down({100, 100}, 0);
  Tick();
  EXPECT_EQ(a->last.pressPosition, Vector2(100, 100));
  EXPECT_EQ(a->last.pointerPress.get(), &a->gameObject());
  Move({130, 100});
  Tick();
  Move({130, 140});
  Tick();
  Up({130, 140});
  Tick();
  // The first move yields both BeginDrag and Drag at (130, 100), so seen[2] belongs to the second
  // move. A delta covers one frame's movement, (30, 0) and then (0, 40), while pressPosition stays
  // at the start.
  ASSERT_EQ(seen.size(), 4u);  // begin, drag, drag, end
  EXPECT_EQ(seen[0].position, Vector2(130, 100));
  EXPECT_EQ(seen[0].delta, Vector2(30, 0));
  EXPECT_EQ(seen[0].pressPosition, Vector2(100, 100));
  EXPECT_TRUE(seen[0].dragging);
  EXPECT_EQ(seen[2].delta, Vector2(0, 40));
  EXPECT_EQ(seen[2].pointerDrag.get(), &a->gameObject());
  EXPECT_EQ(seen[3].position, Vector2(130, 140));
  EXPECT_EQ(seen[3].pointerId, 0);
}

TEST_F(EventSystemTest, DragOfAnAncestorReleasesThePressedChildWithoutClick) {
  EventRecorder* list = Recorded("List", {0, 0, 600, 600});
  GameObject* item = Box("Item", {100, 100, 100, 100}, &list->gameObject());
  // Item handles presses but not drags. The press therefore stops at Item, while the potential
  // drag goes on up to List.
  item->AddComponent<PressOnly>(&log);
  // Four steps of 25 pixels, the first of which already passes the threshold. When List begins its
  // drag, Item gets its Up at once and no Click, so the final release sends only EndDrag.
  Drag({150, 150}, {150, 250});
  EXPECT_THAT(Presses(), ElementsAre("Item.Down", "List.PotentialDrag", "List.BeginDrag", "Item.Up",
                                     "List.Drag", "List.Drag", "List.Drag", "List.Drag", "List.EndDrag"));
}

TEST_F(EventSystemTest, EventsBubbleToTheFirstAncestorWithAHandler) {
  EventRecorder* parent = Recorded("Parent", {0, 0, 600, 600});
  GameObject* plain = Box("Plain", {100, 100, 100, 100}, &parent->gameObject());
  Down({150, 150});
  Tick();
  // The press is credited to the object whose handler took it, while the raycast result still
  // names the object that was hit.
  EXPECT_EQ(parent->last.pointerPress.get(), &parent->gameObject());
  EXPECT_EQ(parent->last.pointerPressRaycast.gameObject.get(), plain);
  Up({150, 150});
  Tick();
  EXPECT_THAT(Presses(), ElementsAre("Parent.Down", "Parent.PotentialDrag", "Parent.Up", "Parent.Click"));
}

TEST_F(EventSystemTest, ClickHandlerAloneTakesThePress) {
  GameObject* box = Box("Clickable", {0, 0, 100, 100});
  // Has no down handler on purpose: the press must still be remembered for this object, or the
  // release could not be matched to it and no click would come.
  struct ClickOnly : ComponentOf<ClickOnly>, IPointerClickHandler {
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
  };
  auto* click = box->AddComponent<ClickOnly>();
  Tap({50, 50});
  EXPECT_EQ(click->clicks, 1);
}

// Which of several overlapping targets at (50, 50) takes the press.
TEST_F(EventSystemTest, TopMostTargetWins) {
  Recorded("Under", {0, 0, 200, 200});
  Recorded("Over", {0, 0, 200, 200});  // later sibling: drawn on top
  Tap({50, 50});
  // Looking at the first entry is enough, since the press goes to a single target.
  EXPECT_EQ(Presses().front(), "Over.Down");

  log.clear();
  canvas->Find("Over")->GetComponent<Image>()->SetRaycastTarget(false);
  Tap({50, 50});
  EXPECT_EQ(Presses().front(), "Under.Down") << "a graphic that is no raycast target is not hit";

  log.clear();
  canvas->Find("Over")->GetComponent<Image>()->SetRaycastTarget(true);
  // The first sibling draws first and so lies underneath, which puts Under on top although it was
  // created earlier.
  canvas->Find("Over")->SetAsFirstSibling();
  Tap({50, 50});
  EXPECT_EQ(Presses().front(), "Under.Down") << "sibling order decides";
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasWinsOverLaterObjects) {
  GameObject* popup = GameObject::Create("Popup");
  popup->AddComponent<Canvas>()->SetSortingOrder(5);
  // Popup is a root canvas of its own, so it needs its own raycaster to take part in hit testing.
  popup->AddComponent<GraphicRaycaster>();
  Recorded("OnPopup", {0, 0, 200, 200}, popup);
  Recorded("Later", {0, 0, 200, 200});  // on the default canvas, sorting order 0
  Tap({50, 50});
  EXPECT_EQ(Presses().front(), "OnPopup.Down");

  log.clear();
  // Now below the default canvas at order 0, so the same tap goes to the other object.
  popup->GetComponent<Canvas>()->SetSortingOrder(-1);
  Tap({50, 50});
  EXPECT_EQ(Presses().front(), "Later.Down");
}

TEST_F(EventSystemTest, CanvasWithoutRaycasterTakesNoEvents) {
  GameObject* plain = GameObject::Create("Plain");
  // Order 5 draws this canvas in front of the default one. It is passed over because it has no
  // raycaster, not because it is covered.
  plain->AddComponent<Canvas>()->SetSortingOrder(5);
  Recorded("Behind", {0, 0, 200, 200});
  Recorded("Unreachable", {0, 0, 200, 200}, plain);
  Tap({50, 50});
  EXPECT_EQ(Presses().front(), "Behind.Down");
}

TEST_F(EventSystemTest, CanvasGroupThatDoesNotBlockLetsPointersThrough) {
  Recorded("Behind", {0, 0, 200, 200});
  EventRecorder* front = Recorded("Front", {0, 0, 200, 200});
  // The group sits on the same object as the image, so a group gates its own object's graphic as
  // well as those below it.
  auto* group = front->gameObject().AddComponent<CanvasGroup>();
  group->SetBlocksRaycasts(false);
  Tap({50, 50});
  EXPECT_EQ(Presses().front(), "Behind.Down");

  log.clear();
  group->SetBlocksRaycasts(true);
  Tap({50, 50});
  EXPECT_EQ(Presses().front(), "Front.Down");
}

TEST_F(EventSystemTest, InactiveAndDisabledTargetsAreNotHit) {
  Recorded("Behind", {0, 0, 200, 200});
  EventRecorder* front = Recorded("Front", {0, 0, 200, 200});
  front->gameObject().GetComponent<Image>()->SetEnabled(false);
  Tap({50, 50});
  EXPECT_EQ(Presses().front(), "Behind.Down");
  log.clear();
  front->gameObject().GetComponent<Image>()->SetEnabled(true);
  front->SetEnabled(false);  // hit, but its handler is off: the press goes to no one
  Tap({50, 50});
  // The press does not fall through to Behind. The hit is settled by the image, and the search for
  // a handler then goes up the ancestors, where a sibling is never met.
  EXPECT_THAT(Presses(), IsEmpty());
}

TEST_F(EventSystemTest, HoverEntersAndExitsBelowTheCommonAncestor) {
  EventRecorder* panel = Recorded("Panel", {0, 0, 600, 300});
  Recorded("A", {0, 0, 200, 200}, &panel->gameObject());
  Recorded("B", {300, 0, 200, 200}, &panel->gameObject());
  Move({50, 50});
  Tick();
  // Enter goes to the object that was hit first and then up through its ancestors.
  EXPECT_THAT(log, ElementsAre("A.Enter", "Panel.Enter"));
  log.clear();
  Move({350, 50});
  Tick();
  // Panel is an ancestor of both A and B, so the pointer never left it and it gets neither Exit
  // nor Enter.
  EXPECT_THAT(log, ElementsAre("A.Exit", "B.Enter"));
  log.clear();
  Move({350, 60});
  Tick();
  EXPECT_THAT(log, IsEmpty()) << "moving inside sends nothing";
  Move({900, 1000});
  Tick();
  EXPECT_THAT(log, ElementsAre("B.Exit", "Panel.Exit"));
}

TEST_F(EventSystemTest, MouseKeepsHoveringAfterReleaseButAFingerDoesNot) {
  Recorded("A", {0, 0, 200, 200});
  Tap({50, 50}, 0);
  EXPECT_THAT(log, ElementsAre("A.Enter", "A.Down", "A.PotentialDrag", "A.Up", "A.Click"));
  log.clear();
  // Pointer 0 still hovers over A at this point, yet A is entered again: hover is kept per
  // pointer. Pointer 2 is a finger, which has no position once lifted, so the release ends with an
  // Exit.
  Tap({60, 60}, 2);
  EXPECT_THAT(log, ElementsAre("A.Enter", "A.Down", "A.PotentialDrag", "A.Up", "A.Click", "A.Exit"));
}

TEST_F(EventSystemTest, EachFingerHasItsOwnPress) {
  EventRecorder* a = Recorded("A", {0, 0, 200, 200});
  EventRecorder* b = Recorded("B", {300, 0, 200, 200});
  // Both presses are fed before one tick, so they are handled in the same frame, in the order they
  // were fed.
  Down({50, 50}, 0);
  Down({350, 50}, 1);
  Tick();
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(a->last.pointerId, 0);
  EXPECT_EQ(b->last.pointerId, 1);
  // Finger 1 drags B while finger 0 holds A still.
  Move({380, 50}, 1);
  Tick();
  Up({380, 50}, 1);
  Tick();
  Up({50, 50}, 0);
  Tick();
  EXPECT_THAT(Presses(), ElementsAre("A.Down", "A.PotentialDrag", "B.Down", "B.PotentialDrag", "B.BeginDrag",
                                     "B.Drag", "B.Up", "B.EndDrag", "A.Up", "A.Click"));
  EXPECT_EQ(events->pointerData(1), nullptr) << "a lifted finger is forgotten";
  // Pointer 0 stands for the mouse, which keeps hovering after a release, so its data stays.
  EXPECT_NE(events->pointerData(0), nullptr);
}

TEST_F(EventSystemTest, WheelScrollsWhatIsUnderTheMouse) {
  EventRecorder* a = Recorded("A", {0, 0, 200, 200});
  Move({50, 50});
  // The wheel event is fed without a position, so the scroll goes to wherever the last move left
  // the mouse. Steps arrive in the y part of scrollDelta.
  Wheel(2);
  Tick();
  EXPECT_THAT(Presses(), ElementsAre("A.Scroll"));
  EXPECT_EQ(a->last.scrollDelta, Vector2(0, 2));
  log.clear();
  Move({900, 900});
  Wheel(-1);
  Tick();
  EXPECT_THAT(Presses(), IsEmpty());
}

TEST_F(EventSystemTest, PotentialDragHandlerCanSkipTheThreshold) {
  EventRecorder* a = Recorded("A", {0, 0, 200, 200});
  // The handler gets the event data by reference, so clearing the flag here takes effect for the
  // rest of this press.
  a->onEvent = [](const std::string& kind, PointerEventData& e) {
    if (kind == "PotentialDrag") e.useDragThreshold = false;
  };
  Down({50, 50});
  Tick();
  // One pixel would be far below the normal threshold, and it starts the drag at once.
  Move({51, 50});
  Tick();
  EXPECT_THAT(Presses(), ElementsAre("A.Down", "A.PotentialDrag", "A.BeginDrag", "A.Drag"));
}

TEST_F(EventSystemTest, HandlerDestroyingItsObjectMidGestureIsSafe) {
  EventRecorder* a = Recorded("A", {0, 0, 200, 200});
  // Destroys the recorder from inside its own callback, which is the last thing Note runs, so
  // neither the lambda nor Note touches the object afterwards.
  a->onEvent = [a](const std::string& kind, PointerEventData&) {
    if (kind == "BeginDrag") GameObject::DestroyImmediate(&a->gameObject());
  };
  Drag({50, 50}, {150, 50});
  // The remaining moves and the release are still fed, but no Drag, Up or EndDrag may reach an
  // object that is gone.
  EXPECT_THAT(Presses(), ElementsAre("A.Down", "A.PotentialDrag", "A.BeginDrag"));
}

TEST_F(EventSystemTest, SelectionMovesAwayOnAPressElsewhere) {
  // Selects itself when pressed, as the event system only clears the selection and leaves it to a
  // handler to set a new one.
  struct Selectee : ComponentOf<Selectee>, ISelectHandler, IDeselectHandler, IPointerDownHandler {
    std::vector<std::string>* journal = nullptr;
    void OnSelect() override { journal->push_back(name() + ".Select"); }
    void OnDeselect() override { journal->push_back(name() + ".Deselect"); }
    void OnPointerDown(PointerEventData&) override {
      EventSystem::current()->SetSelectedGameObject(&gameObject());
    }
  };
  GameObject* field = Box("Field", {0, 0, 200, 200});
  field->AddComponent<Selectee>()->journal = &log;
  Box("Elsewhere", {300, 0, 200, 200});
  Tap({50, 50});
  EXPECT_EQ(events->currentSelectedGameObject(), field);
  // The handler selects the same object again, which must send neither a Deselect nor a second
  // Select.
  Tap({60, 60});
  EXPECT_THAT(log, ElementsAre("Field.Select")) << "a press on the selected object keeps it";
  // Elsewhere has no handlers, so nothing new is selected and the selection becomes null.
  Tap({350, 50});
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
  EXPECT_THAT(log, ElementsAre("Field.Select", "Field.Deselect"));
}

TEST_F(EventSystemTest, EventTriggerForwardsEveryKind) {
  GameObject* box = Box("T", {100, 100, 200, 200});
  auto* trigger = box->AddComponent<EventTrigger>();
  // The first entry spells out std::pair so that the list's element type can be deduced; the
  // entries in bare braces then convert to it.
  for (auto [type, label] : {std::pair{EventTriggerType::PointerEnter, "enter"},
                             {EventTriggerType::PointerExit, "exit"},
                             {EventTriggerType::PointerDown, "down"},
                             {EventTriggerType::PointerUp, "up"},
                             {EventTriggerType::PointerClick, "click"},
                             {EventTriggerType::InitializePotentialDrag, "potential"},
                             {EventTriggerType::BeginDrag, "begin"},
                             {EventTriggerType::Drag, "drag"},
                             {EventTriggerType::EndDrag, "end"},
                             {EventTriggerType::Scroll, "scroll"}}) {
    trigger->AddListener(type,
                         [this, label = std::string(label)](PointerEventData&) { log.push_back(label); });
  }
  // Pointer 3 is a finger, so both the tap and the drag end with an exit. The drag moves 100
  // pixels in one step and stays inside the box, which gives begin and drag in the same frame.
  Tap({150, 150}, 3);
  Drag({150, 150}, {150, 250}, 1, 3);
  // Uses the default pointer 0, the mouse, because the wheel acts on what the mouse is over.
  Move({150, 150});
  Wheel(1);
  Tick();
  EXPECT_THAT(log, ElementsAre("enter", "down", "potential", "up", "click", "exit",                 // tap
                               "enter", "down", "potential", "begin", "drag", "up", "end", "exit",  // drag
                               "enter", "scroll"));  // mouse hover and wheel
}

TEST_F(EventSystemTest, NoEventSystemMeansNoInputApplied) {
  Recorded("A", {0, 0, 200, 200});
  // The canvas, its raycaster and A all remain, so the event system is the one thing missing when
  // the tap is fed.
  GameObject::DestroyImmediate(&events->gameObject());
  EXPECT_EQ(EventSystem::current(), nullptr);
  Tap({50, 50});
  EXPECT_THAT(log, IsEmpty());
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace engine::testing
