/*
 * Checks the exact order in which lifecycle hooks reach components as objects are created,
 * activated, changed in the middle of a frame, moved between scenes and destroyed. Tests attach
 * Recorder components that write to one journal held by the fixture, advance frames with Tick, and
 * compare what Take returns with an expected sequence. Take also empties the journal, so an
 * expectation covers just what happened since the last Take. Tests about already started objects
 * first run one Tick and throw its entries away.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Recorder;

// Recorders hold a raw pointer to the journal member, so they must not run a hook after the
// fixture is gone.
class LifecycleTest : public support::EngineFixture {
 protected:
  // If the object is active in the hierarchy, Awake and OnEnable are already in the journal when
  // this returns. Tests that don't want those entries must call Take before the step they check.
  Recorder* Record(GameObject* object, const std::string& tag) {
    return object->AddComponent<Recorder>(&journal, tag);
  }
  // The exchange moves the entries out and leaves an empty vector in the same member, so the
  // pointers held by Recorders stay valid.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  std::vector<std::string> journal;
};

// Components whose Update and LateUpdate are declared in every way a class may declare them.
std::vector<std::string>* g_calls = nullptr;
// These classes report through g_calls instead of a Recorder, and they dereference it unchecked:
// it must point to a live vector before a frame runs them.
class PublicOverride : public ComponentOf<PublicOverride> {
 public:
  void Update() override { g_calls->push_back("public.Update"); }
  void LateUpdate() override { g_calls->push_back("public.LateUpdate"); }
};
class ProtectedOverride : public ComponentOf<ProtectedOverride> {
 protected:
  void Update() override { g_calls->push_back("protected.Update"); }
};
// Access control applies to the static type at the call, so a virtual call through the base still
// reaches a private override.
class PrivateLateOverride : public ComponentOf<PrivateLateOverride> {
  void LateUpdate() override { g_calls->push_back("private.LateUpdate"); }
};
// Declares no hook of its own. Its Update is inherited from ProtectedOverride, so finding it
// requires looking beyond the members this class declares.
class OverrideInItsBase : public ComponentOf<OverrideInItsBase, ProtectedOverride> {};
// Derived without ComponentOf: the check made for its base cannot see this override.
class DerivedPlainly : public OverrideInItsBase {
 protected:
  void LateUpdate() override { g_calls->push_back("derived.LateUpdate"); }
};
// The control case: it adds no entry to the expected list, whatever the engine does with it.
class NoOverride : public ComponentOf<NoOverride> {};

TEST_F(LifecycleTest, EveryOverrideOfUpdateRunsEachFrame) {
  std::vector<std::string> calls;
  g_calls = &calls;
  GameObject* object = GameObject::Create("A");
  object->AddComponent<NoOverride>();
  object->AddComponent<PublicOverride>();
  object->AddComponent<ProtectedOverride>();
  object->AddComponent<PrivateLateOverride>();
  object->AddComponent<OverrideInItsBase>();
  object->AddComponent<DerivedPlainly>();
  // The second frame shows that the set of hooks to run holds beyond the frame in which the
  // components start.
  for (int frame = 0; frame < 2; ++frame) {
    Tick();
    // Three components report "protected.Update": ProtectedOverride itself, OverrideInItsBase and
    // DerivedPlainly, which both inherit it. All four Update calls come before the first
    // LateUpdate, and within each pass the order is the order of adding.
    EXPECT_THAT(calls,
                ElementsAre("public.Update", "protected.Update", "protected.Update", "protected.Update",
                            "public.LateUpdate", "private.LateUpdate", "derived.LateUpdate"))
        << "frame " << frame;
    calls.clear();
  }
  // The vector is local to this test, so the global must not keep its address once the test
  // returns.
  g_calls = nullptr;
}

TEST_F(LifecycleTest, HooksRunInOrderOverAnObjectsLife) {
  GameObject* object = GameObject::Create("A");
  Record(object, "a");
  EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable"));

  Tick();
  EXPECT_THAT(Take(), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
  Tick();
  EXPECT_THAT(Take(), ElementsAre("a.Update", "a.LateUpdate"));

  // Destroy is deferred: the object still gets its whole next frame, Update and LateUpdate
  // included, and only then OnDisable and OnDestroy.
  GameObject::Destroy(object);
  Tick();
  EXPECT_THAT(Take(), ElementsAre("a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"));
  Tick();
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(LifecycleTest, ObjectCreatedInactiveWakesOnlyWhenActivated) {
  GameObject* object = GameObject::Create("A");
  // Deactivated before the child exists, so the child is never active in the hierarchy until
  // line-up with its parent changes below.
  object->SetActive(false);
  Take();
  GameObject* child = GameObject::Create("Child", object);
  Record(child, "c");
  Tick();
  EXPECT_THAT(Take(), IsEmpty());

  // Awake and OnEnable run inside SetActive itself, while Start is held back until the next frame.
  object->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("c.Awake", "c.OnEnable"));
  Tick();
  EXPECT_THAT(Take(), ElementsAre("c.Start", "c.Update", "c.LateUpdate"));
}

TEST_F(LifecycleTest, SetActiveOnParentReachesEveryDescendant) {
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child", root);
  GameObject* grandchild = GameObject::Create("Grandchild", child);
  Record(child, "c");
  Record(grandchild, "g");
  // Gets Awake, OnEnable and Start out of the way, so that the later entries come from the
  // SetActive calls and plain frames.
  Tick();
  Take();

  root->SetActive(false);
  // The root has no Recorder; the calls pass through it and reach the child before the grandchild.
  EXPECT_THAT(Take(), ElementsAre("c.OnDisable", "g.OnDisable"));
  // activeSelf is the object's own flag and is untouched by the root, whereas activeInHierarchy
  // also needs every ancestor to be active.
  EXPECT_FALSE(grandchild->activeInHierarchy());
  EXPECT_TRUE(grandchild->activeSelf());
  Tick();
  EXPECT_THAT(Take(), IsEmpty());

  root->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("c.OnEnable", "g.OnEnable"));
  Tick();  // started once already: no second Start
  EXPECT_THAT(Take(), ElementsAre("c.Update", "g.Update", "c.LateUpdate", "g.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveChildStaysAsleepWhenParentTurnsActive) {
  GameObject* root = GameObject::Create("Root");
  root->SetActive(false);
  GameObject* child = GameObject::Create("Child", root);
  // The child's own flag is now off as well, so activating the root is not enough: even Awake is
  // withheld.
  child->SetActive(false);
  Record(child, "c");
  root->SetActive(true);
  Tick();
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(LifecycleTest, DisabledComponentWakesButNeverEnablesOrRuns) {
  GameObject* object = GameObject::Create("A");
  // The object is inactive while the component is added, which lets SetEnabled(false) take effect
  // before Awake could run.
  object->SetActive(false);
  Recorder* recorder = Record(object, "a");
  recorder->SetEnabled(false);
  object->SetActive(true);
  Tick(2);
  // Awake depends on the object being active, not on the component being enabled. OnEnable, Start
  // and Update need both, so two frames add nothing here.
  EXPECT_THAT(Take(), ElementsAre("a.Awake"));
  EXPECT_FALSE(recorder->isActiveAndEnabled());

  // OnEnable follows at once, but the Start that was never given is still owed and comes with the
  // next frame.
  recorder->SetEnabled(true);
  EXPECT_THAT(Take(), ElementsAre("a.OnEnable"));
  Tick();
  EXPECT_THAT(Take(), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
  recorder->SetEnabled(false);
  EXPECT_THAT(Take(), ElementsAre("a.OnDisable"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");  // visited after A in the same walk
  Recorder* first = Record(a, "a");
  Tick();
  Take();
  bool added = false;
  first->onUpdate = [&] {
    // The exchange returns false on the first call and true afterwards, so the components are
    // added in one frame only.
    if (std::exchange(added, true)) return;
    Record(a, "new-on-a");
    Record(b, "new-on-b");
  };
  Tick();
  // Both new components wake at once, inside a.Update. Neither gets Update or LateUpdate in this
  // frame, not even the one on B, which the walk has yet to reach.
  EXPECT_THAT(Take(), ElementsAre("a.Update", "new-on-a.Awake", "new-on-a.OnEnable", "new-on-b.Awake",
                                  "new-on-b.OnEnable", "a.LateUpdate"));
  Tick();
  // The owed Starts all run before the first Update of the frame, rather than each just before its
  // own component's Update.
  EXPECT_THAT(Take(),
              ElementsAre("new-on-a.Start", "new-on-b.Start", "a.Update", "new-on-a.Update",
                          "new-on-b.Update", "a.LateUpdate", "new-on-a.LateUpdate", "new-on-b.LateUpdate"));
}

// A hook that changes the tree it is being walked in must neither crash nor make the walk skip
// the objects that are still there.
struct MidWalkCase {
  const char* name;
  // A plain function pointer, so a case's lambda cannot capture anything and gets the objects it
  // acts on as arguments.
  void (*act)(GameObject* parent, GameObject* self, GameObject* next);
};

class LifecycleMidWalkTest : public LifecycleTest, public ::testing::WithParamInterface<MidWalkCase> {};

// The siblings stand in the order before, self, next, last, and the action fires from self, with
// one sibling behind it and two ahead. Next has no Recorder because some cases destroy it.
TEST_P(LifecycleMidWalkTest, LaterSiblingsStillUpdate) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* before = GameObject::Create("Before", parent);
  GameObject* self = GameObject::Create("Self", parent);
  GameObject* next = GameObject::Create("Next", parent);
  GameObject* last = GameObject::Create("Last", parent);
  Record(before, "before");
  Recorder* actor = Record(self, "self");
  Record(last, "last");
  Tick();
  Take();
  bool acted = false;
  actor->onUpdate = [&] {
    if (!std::exchange(acted, true)) GetParam().act(parent, self, next);
  };
  Tick();
  const std::vector<std::string> seen = Take();
  EXPECT_THAT(seen, ::testing::Contains("last.Update"));
  EXPECT_THAT(seen, ::testing::Contains("last.LateUpdate"));
  // A count of exactly one catches a skipped object as well as one visited twice. "self.Update" is
  // written before the action runs, so it counts even when self is destroyed by it.
  for (const char* hook : {"before.Update", "self.Update", "last.Update", "last.LateUpdate"}) {
    EXPECT_EQ(std::count(seen.begin(), seen.end(), hook), 1) << hook;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LifecycleMidWalkTest,
                         ::testing::Values(MidWalkCase{"DestroyEarlierSiblingNow",
                                                       [](GameObject* parent, GameObject*, GameObject*) {
                                                         // Child 0 is "before", which has already had its
                                                         // Update. Removing it shifts every remaining sibling
                                                         // down one place while the walk stands on self.
                                                         GameObject::DestroyImmediate(parent->child(0));
                                                       }},
                                           MidWalkCase{"DestroyNextSiblingNow",
                                                       [](GameObject*, GameObject*, GameObject* next) {
                                                         GameObject::DestroyImmediate(next);
                                                       }},
                                           MidWalkCase{"DestroySelfNow",
                                                       [](GameObject*, GameObject* self, GameObject*) {
                                                         // Destroys the object whose own Update is still on
                                                         // the call stack.
                                                         GameObject::DestroyImmediate(self);
                                                       }},
                                           MidWalkCase{"CreateManySiblings",
                                                       [](GameObject* parent, GameObject*, GameObject*) {
                                                         // Grows the child list far enough that a list kept
                                                         // in contiguous storage would probably have to move
                                                         // it during the walk.
                                                         for (int i = 0; i < 20; ++i)
                                                           GameObject::Create("New", parent);
                                                       }},
                                           MidWalkCase{"MoveEarlierSiblingToEnd",
                                                       [](GameObject* parent, GameObject*, GameObject*) {
                                                         // The order becomes self, next, last, before. A walk
                                                         // that simply went on by index would come to
                                                         // "before" at the end and update it a second time.
                                                         parent->child(0)->SetAsLastSibling();
                                                       }},
                                           MidWalkCase{"NewRootsAndDeferredDestroys",
                                                       [](GameObject*, GameObject* self, GameObject* next) {
                                                         // A new root changes the scene's list of roots, not
                                                         // just the parent's children. The two destroys are
                                                         // deferred, so the siblings stay in place for the
                                                         // rest of the walk.
                                                         GameObject::Create("NewRoot");
                                                         GameObject::Destroy(next);
                                                         GameObject::Destroy(self);
                                                       }}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(LifecycleTest, ObjectMovedAheadOfTheWalkIsVisitedOnce) {
  GameObject* first = GameObject::Create("First");
  Recorder* mover = Record(first, "first");
  GameObject* later = GameObject::Create("Later");
  Record(later, "later");
  Tick();
  Take();
  bool moved = false;
  mover->onUpdate = [&] {
    if (std::exchange(moved, true)) return;
    // First has had its Update by now, yet the walk will still come to its new parent.
    first->SetParent(later);               // into a subtree still to come
    GameObject::DontDestroyOnLoad(later);  // and that subtree into the scene walked next
  };
  Tick();
  // One Update each despite both moves. LateUpdate is a new walk over the changed tree, so the
  // parent "later" now comes ahead of its child "first".
  EXPECT_THAT(Take(), ElementsAre("first.Update", "later.Update", "later.LateUpdate", "first.LateUpdate"));
}

TEST_F(LifecycleTest, LoadSceneFromAnUpdateReplacesTheSceneSafely) {
  // The callback builds the scene's content when LoadScene is called, not at registration.
  SceneManager::RegisterScene("Next", [this](Scene&) { Record(GameObject::Create("NextRoot"), "next"); });
  Recorder* loader = Record(GameObject::Create("Loader"), "loader");
  Record(GameObject::Create("Bystander"), "bystander");
  Tick();
  Take();
  bool loaded = false;
  loader->onUpdate = [&] {
    if (!std::exchange(loaded, true)) SceneManager::LoadScene("Next");
  };
  Tick();
  // The old roots are torn down right after loader.Update, so bystander gets no Update and neither
  // old object gets LateUpdate. The new root wakes within the same Tick but has to wait for the
  // next one to start.
  EXPECT_THAT(Take(),
              ElementsAre("loader.Update", "loader.OnDisable", "loader.OnDestroy", "bystander.OnDisable",
                          "bystander.OnDestroy", "next.Awake", "next.OnEnable"));
  Tick();
  EXPECT_THAT(Take(), ElementsAre("next.Start", "next.Update", "next.LateUpdate"));
}

TEST_F(LifecycleTest, DeactivatingParentMidWalkStopsItsRemainingChildren) {
  GameObject* parent = GameObject::Create("Parent");
  Recorder* actor = Record(GameObject::Create("First", parent), "first");
  Record(GameObject::Create("Second", parent), "second");
  Tick();
  Take();
  // Needs no run-once guard: the call switches off its own object, so it will not be updated
  // again.
  actor->onUpdate = [&] { parent->SetActive(false); };
  Tick();
  // Second is disabled before its turn and gets no Update. First has had its Update but loses its
  // LateUpdate.
  EXPECT_THAT(Take(), ElementsAre("first.Update", "first.OnDisable", "second.OnDisable"));
}

TEST_F(LifecycleTest, ObjectsCreatedInHooksJoinTheLifecycle) {
  GameObject* a = GameObject::Create("A");
  Recorder* recorder = Record(a, "a");
  // Spawns an object while the Start calls are being made. It wakes immediately, but its own Start
  // belongs to the next frame.
  recorder->onStart = [&] { Record(GameObject::Create("Spawned"), "spawned"); };
  Take();
  Tick();
  EXPECT_THAT(Take(),
              ElementsAre("a.Start", "spawned.Awake", "spawned.OnEnable", "a.Update", "a.LateUpdate"));
  Tick();
  EXPECT_THAT(Take(), ElementsAre("spawned.Start", "a.Update", "spawned.Update", "a.LateUpdate",
                                  "spawned.LateUpdate"));
}

TEST_F(LifecycleTest, DetachedTemplateGetsNoHooks) {
  // A detached object is owned by the returned shared_ptr, unlike the raw pointers that Create
  // hands out for objects in a scene.
  std::shared_ptr<GameObject> templ = GameObject::CreateDetached("Template");
  Record(templ.get(), "t");
  // The child is attached to a parent outside any scene, so it must stay asleep just like the
  // template.
  Record(GameObject::Create("Child", templ.get()), "tc");
  Tick();
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_FALSE(templ->activeInHierarchy());
  templ.reset();
  EXPECT_THAT(Take(), IsEmpty());  // never woke, so no OnDestroy either
}

}  // namespace
}  // namespace engine
