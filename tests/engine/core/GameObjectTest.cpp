/*
 * Exercises the life of game objects in the active scene: deferred and immediate destruction,
 * sibling order, reparenting, lookup by path or type, and cloning. Recorder components append
 * their lifecycle calls to the fixture's journal, so a test can compare the exact sequence. Tick
 * runs one frame, at whose end requested destructions take effect. Ref handles show whether a
 * target still exists, which a raw pointer cannot do after that.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Recorder;

// Keeps the order of children(), so comparing the result checks sibling order as well as
// membership.
std::vector<std::string> Names(const GameObject& parent) {
  std::vector<std::string> names;
  for (const auto& c : parent.children()) names.push_back(c->name());
  return names;
}

class GameObjectTest : public support::EngineFixture {
 protected:
  // Shared by the recorders of a test, which get its address. Entries read "label.Call", so calls
  // on different objects appear in one common order.
  std::vector<std::string> journal;
};

// --- destruction ---

TEST_F(GameObjectTest, DestroyWaitsForTheEndOfTheFrame) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child", parent);
  child->AddComponent<Recorder>(&journal, "c");
  // Taken before the frame, because the raw pointers dangle once the Tick below has destroyed the
  // objects.
  Ref<GameObject> parentRef(parent);
  Ref<GameObject> childRef(child);
  Ref<Recorder> recorderRef(child->GetComponent<Recorder>());

  GameObject::Destroy(parent);
  EXPECT_TRUE(parent->destroyRequested());
  EXPECT_EQ(SceneManager::ActiveScene().Find("Parent/Child"), child);  // still there this frame
  EXPECT_TRUE(childRef);

  Tick();
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_EQ(SceneManager::ActiveScene().FindRoot("Parent"), nullptr);
  // The doomed component still gets its first Start and a full frame. Start appears only because
  // of the Tick, while Awake and OnEnable ran as the component was added.
  EXPECT_THAT(journal, ElementsAre("c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate",
                                   "c.OnDisable", "c.OnDestroy"));
}

TEST_F(GameObjectTest, DestroyRequestedInsideAFrameStillLetsTheFrameFinish) {
  GameObject* victim = GameObject::Create("Victim");
  victim->AddComponent<Recorder>(&journal, "v");
  Recorder* killer = GameObject::Create("Killer")->AddComponent<Recorder>(&journal, "k");
  Tick();
  // The first Tick got Awake, OnEnable and Start out of the way, so the journal now holds only the
  // frame under test.
  journal.clear();
  killer->onUpdate = [&] {
    // The exchange clears the pointer along with the request, so a later update cannot destroy a
    // dangling object.
    if (victim != nullptr) GameObject::Destroy(std::exchange(victim, nullptr));
  };
  Tick();
  // The victim was created first and so updates first. It still gets LateUpdate after the killer's
  // request, and is torn down only when both are done.
  EXPECT_THAT(journal, ElementsAre("v.Update", "k.Update", "v.LateUpdate", "k.LateUpdate", "v.OnDisable",
                                   "v.OnDestroy"));
}

TEST_F(GameObjectTest, DestroyImmediateTearsDownAtOnce) {
  GameObject* object = GameObject::Create("A");
  object->AddComponent<Recorder>(&journal, "a");
  Ref<GameObject> ref(object);
  GameObject::DestroyImmediate(object);
  EXPECT_FALSE(ref);
  // No frame ran in between, so there is no Start.
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"));
  EXPECT_TRUE(SceneManager::ActiveScene().roots().empty());
}

TEST_F(GameObjectTest, DestroyOfAComponentLeavesTheObject) {
  GameObject* object = GameObject::Create("A");
  Recorder* recorder = object->AddComponent<Recorder>(&journal, "a");
  Ref<Recorder> ref(recorder);
  GameObject::Destroy(recorder);
  EXPECT_EQ(object->GetComponent<Recorder>(), recorder);
  Tick();
  EXPECT_FALSE(ref);
  EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(SceneManager::ActiveScene().FindRoot("A"), object);
  EXPECT_EQ(journal.back(), "a.OnDestroy");
}

TEST_F(GameObjectTest, DestroyOfTheTransformDestroysTheObject) {
  Ref<GameObject> ref(GameObject::Create("A"));
  // The transform is a component too, but destroying it counts as destroying its object, unlike
  // the recorder in the test above.
  GameObject::Destroy(&ref->transform());
  Tick();
  EXPECT_FALSE(ref);
}

TEST_F(GameObjectTest, DestroyTwiceAndDestroyOfNullAreHarmless) {
  GameObject* object = GameObject::Create("A");
  object->AddComponent<Recorder>(&journal, "a");
  GameObject::Destroy(object);
  GameObject::Destroy(object);
  // The casts pick the overload, since a bare nullptr would fit both pointer types.
  GameObject::Destroy(static_cast<GameObject*>(nullptr));
  GameObject::Destroy(static_cast<Component*>(nullptr));
  Tick();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.OnDestroy"), 1);
}

// --- hierarchy ---

TEST_F(GameObjectTest, ChildrenKeepCreationOrderAndSiblingMovesReorderThem) {
  GameObject* parent = GameObject::Create("P");
  GameObject* a = GameObject::Create("a", parent);
  GameObject* b = GameObject::Create("b", parent);
  GameObject* c = GameObject::Create("c", parent);
  EXPECT_THAT(Names(*parent), ElementsAre("a", "b", "c"));
  EXPECT_EQ(c->GetSiblingIndex(), 2);

  a->SetAsLastSibling();
  EXPECT_THAT(Names(*parent), ElementsAre("b", "c", "a"));
  a->SetAsFirstSibling();
  EXPECT_THAT(Names(*parent), ElementsAre("a", "b", "c"));
  // The index is the place in the resulting list: c moves from 2 to 1 and pushes b back.
  c->SetSiblingIndex(1);
  EXPECT_THAT(Names(*parent), ElementsAre("a", "c", "b"));
  // Indices out of range are clamped, here to 0 and below, with 99, to the last place, 2.
  b->SetSiblingIndex(-5);
  EXPECT_THAT(Names(*parent), ElementsAre("b", "a", "c"));
  b->SetSiblingIndex(99);
  EXPECT_THAT(Names(*parent), ElementsAre("a", "c", "b"));
  EXPECT_EQ(b->GetSiblingIndex(), 2);
}

TEST_F(GameObjectTest, RootsHaveSiblingOrderToo) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  // Without a parent, the index is the place among the scene's roots.
  EXPECT_EQ(a->GetSiblingIndex(), 0);
  EXPECT_EQ(b->GetSiblingIndex(), 1);
  a->SetAsLastSibling();
  EXPECT_EQ(b->GetSiblingIndex(), 0);
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  a->SetAsFirstSibling();
  EXPECT_EQ(a->GetSiblingIndex(), 0);
}

TEST_F(GameObjectTest, SetParentKeepsLocalPositionAndAppends) {
  GameObject* left = GameObject::Create("Left");
  GameObject* right = GameObject::Create("Right");
  // The two parents differ in size, so a move that recalculated the position from the parent's
  // rectangle would show up in the values compared below.
  left->transform().SetSizeDelta({200, 100});
  right->transform().SetSizeDelta({50, 300});
  GameObject* item = GameObject::Create("Item", left);
  GameObject::Create("Other", right);
  item->transform().SetAnchors({0, 0}, {0, 0});
  item->transform().SetLocalPosition({7, -3, 2});
  item->transform().SetLocalScale({2, 2, 1});

  item->SetParent(right);
  EXPECT_EQ(item->parent(), right);
  EXPECT_THAT(Names(*right), ElementsAre("Other", "Item"));
  EXPECT_TRUE(left->children().empty());
  EXPECT_EQ(item->transform().localPosition(), (Vector3{7, -3, 2}));
  EXPECT_EQ(item->transform().localScale(), (Vector3{2, 2, 1}));

  // A null parent makes the object a root of the active scene.
  item->SetParent(nullptr);
  EXPECT_EQ(SceneManager::ActiveScene().FindRoot("Item"), item);
  EXPECT_EQ(item->transform().localPosition(), (Vector3{7, -3, 2}));
}

TEST_F(GameObjectTest, SetParentRefusesCycles) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a);
  GameObject* c = GameObject::Create("c", b);
  // c is a grandchild of a, so this would close a loop. Both calls are ignored without an error,
  // and the tree stays as it was.
  a->SetParent(c);
  a->SetParent(a);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(c->parent(), b);
  EXPECT_EQ(SceneManager::ActiveScene().Find("a/b/c"), c);
}

TEST_F(GameObjectTest, SetParentIntoAnInactiveParentDisables) {
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->SetActive(false);
  GameObject* item = GameObject::Create("Item");
  item->AddComponent<Recorder>(&journal, "i");
  // The item's own active flag is not touched. The hidden parent alone makes it inactive, and
  // OnDisable runs at once, without waiting for a frame.
  item->SetParent(hidden);
  EXPECT_THAT(journal, ElementsAre("i.Awake", "i.OnEnable", "i.OnDisable"));
}

struct FindCase {
  const char* path;
  const char* expected;  // name of the object found, null for none
};

class FindTest : public GameObjectTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindTest, FindsDescendantsByPath) {
  GameObject* root = GameObject::Create("Root");
  GameObject* board = GameObject::Create("Board", root);
  GameObject::Create("Grid", board);
  // Grid2 starts with the name of its sibling Grid, so a search has to compare whole names. Create
  // returns the new object, which serves here as the parent of Cell.
  GameObject::Create("Cell", GameObject::Create("Grid2", board));
  GameObject* found = root->Find(GetParam().path);
  if (GetParam().expected == nullptr) {
    EXPECT_EQ(found, nullptr);
  } else {
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name(), GetParam().expected);
  }
}

// Paths are relative to the object searched and do not include its own name. Each part must name a
// direct child, so "Grid" alone finds nothing two levels down. A leading, trailing or doubled
// slash leaves an empty part, which matches no child.
INSTANTIATE_TEST_SUITE_P(Paths, FindTest,
                         ::testing::Values(FindCase{"Board", "Board"}, FindCase{"Board/Grid", "Grid"},
                                           FindCase{"Board/Grid2/Cell", "Cell"}, FindCase{"Grid", nullptr},
                                           FindCase{"Board/Nope", nullptr}, FindCase{"", nullptr},
                                           FindCase{"Board/", nullptr}, FindCase{"/Board", nullptr},
                                           FindCase{"Board//Grid", nullptr}));

TEST_F(GameObjectTest, SceneFindStartsAtARoot) {
  GameObject* root = GameObject::Create("Canvas");
  GameObject* board = GameObject::Create("Board", root);
  EXPECT_EQ(SceneManager::ActiveScene().Find("Canvas"), root);
  EXPECT_EQ(SceneManager::ActiveScene().Find("Canvas/Board"), board);
  // Board exists but is not a root, and the first part of a scene path must name one.
  EXPECT_EQ(SceneManager::ActiveScene().Find("Board"), nullptr);
}

TEST_F(GameObjectTest, ComponentLookupByType) {
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child", root);
  Recorder* deep = child->AddComponent<Recorder>(&journal, "deep");
  // GetComponent looks at the object alone, while the InChildren variants go down the tree.
  EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), deep);
  EXPECT_EQ(deep->GetComponent<Transform>(), &child->transform());
  std::vector<Recorder*> all;
  root->AddComponent<Recorder>(&journal, "top");
  root->GetComponentsInChildren(all);
  // The search includes the starting object: "top" on the root and "deep" on the child.
  EXPECT_EQ(all.size(), 2u);
}

// --- Instantiate ---

// A component with a value and a reference, which a copy must point into the copied tree.
class Pointer : public ComponentOf<Pointer> {
 public:
  int value = 0;
  Ref<GameObject> target;

 protected:
  // Runs on the copy, whose target still points at what the template's did. The map knows only
  // objects inside the cloned tree, so a target outside it gives null here and stays as it is.
  void RemapReferences(const CloneMap& map) override {
    if (GameObject* copy = map.Find(target.get())) target = copy;
  }
};

TEST_F(GameObjectTest, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
  // Detached means in no scene, so the components added to this tree do not wake up. The test
  // holds it through the shared pointer.
  std::shared_ptr<GameObject> templ = GameObject::CreateDetached("Template");
  GameObject* inner = GameObject::Create("Inner", templ.get());
  GameObject* hiddenChild = GameObject::Create("Hidden", templ.get());
  hiddenChild->SetActive(false);
  GameObject* outside = GameObject::Create("Outside");
  auto* toInner = templ->AddComponent<Pointer>();
  toInner->value = 42;
  toInner->target = inner;
  auto* toOutside = inner->AddComponent<Pointer>();
  toOutside->value = 7;
  toOutside->target = outside;
  // The enabled flag is part of what a copy takes over, as the check on the copied component below
  // shows.
  toOutside->SetEnabled(false);
  templ->transform().SetSizeDelta({30, 40});
  // The copy's recorder writes to the same journal under the same label. A call on the template
  // would therefore appear as an extra entry in the exact lists below.
  templ->AddComponent<Recorder>(&journal, "t");

  GameObject* parent = GameObject::Create("Parent");
  GameObject* copy = GameObject::Instantiate(*templ, parent);
  EXPECT_EQ(copy->parent(), parent);
  EXPECT_EQ(copy->name(), "Template");
  EXPECT_THAT(Names(*copy), ElementsAre("Inner", "Hidden"));
  EXPECT_FALSE(copy->Find("Hidden")->activeSelf());
  EXPECT_EQ(copy->transform().sizeDelta(), (Vector2{30, 40}));

  auto* copiedToInner = copy->GetComponent<Pointer>();
  ASSERT_NE(copiedToInner, nullptr);
  EXPECT_NE(copiedToInner, toInner);
  EXPECT_EQ(copiedToInner->value, 42);
  // The reference leads to the copy's own Inner, while the one checked further down still leads to
  // the shared Outside object.
  EXPECT_EQ(copiedToInner->target.get(), copy->Find("Inner"));
  auto* copiedToOutside = copy->Find("Inner")->GetComponent<Pointer>();
  ASSERT_NE(copiedToOutside, nullptr);
  EXPECT_EQ(copiedToOutside->value, 7);
  EXPECT_EQ(copiedToOutside->target.get(), outside);
  EXPECT_FALSE(copiedToOutside->enabled());

  // The copy lives; the template (in no scene) stays asleep and unchanged.
  EXPECT_THAT(journal, ElementsAre("t.Awake", "t.OnEnable"));
  Tick();
  EXPECT_THAT(journal, ElementsAre("t.Awake", "t.OnEnable", "t.Start", "t.Update", "t.LateUpdate"));
  EXPECT_EQ(toInner->target.get(), inner);
  EXPECT_FALSE(templ->activeInHierarchy());

  // Destroying the copy leaves the template whole.
  GameObject::Destroy(copy);
  Tick();
  EXPECT_EQ(templ->Find("Inner"), inner);
  EXPECT_EQ(toInner->target.get(), inner);
}

TEST_F(GameObjectTest, InstantiateOfAnInactiveTemplateGivesAnInactiveCopy) {
  std::shared_ptr<GameObject> templ = GameObject::CreateDetached("Template");
  templ->SetActive(false);
  templ->AddComponent<Recorder>(&journal, "t");
  GameObject* copy = GameObject::Instantiate(*templ);
  // With no parent given, the copy becomes a root of the active scene.
  EXPECT_EQ(SceneManager::ActiveScene().FindRoot("Template"), copy);
  EXPECT_FALSE(copy->activeSelf());
  Tick();
  // An inactive copy is not even awakened, however many components it carries, and a frame passing
  // does not change that.
  EXPECT_THAT(journal, IsEmpty());
  copy->SetActive(true);
  // Activation runs Awake and OnEnable at once. Start is not among them, as no frame has run
  // since.
  EXPECT_THAT(journal, ElementsAre("t.Awake", "t.OnEnable"));
}

}  // namespace
}  // namespace engine
