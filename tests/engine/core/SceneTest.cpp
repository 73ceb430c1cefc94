/*
 * Checks what survives a scene load, an unknown scene name and a full reset. Scenes are registered
 * as callbacks that build their content, and loading one destroys the roots of the active scene
 * but leaves the persistent scene alone. Recorders write to the fixture's journal to show the
 * order of teardown and waking, while Ref handles show whether an object still exists.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::Recorder;

class SceneTest : public support::EngineFixture {
 protected:
  std::vector<std::string> journal;
};

TEST_F(SceneTest, LoadSceneReplacesRootsButKeepsThoseKeptAcrossLoads) {
  SceneManager::RegisterScene("Game", [this](Scene& scene) {
    EXPECT_EQ(&scene, &SceneManager::ActiveScene());
    GameObject::Create("GameRoot")->AddComponent<Recorder>(&journal, "game");
  });
  // A Ref tests false once its object is destroyed, which a raw pointer could not report.
  Ref<GameObject> old = GameObject::Create("MenuRoot");
  old->AddComponent<Recorder>(&journal, "menu");
  GameObject* keeper = GameObject::Create("Keeper");
  GameObject* keptChild = GameObject::Create("KeptChild", keeper);
  keptChild->AddComponent<Recorder>(&journal, "kept");
  GameObject::DontDestroyOnLoad(keptChild);  // the whole root goes with it
  journal.clear();

  ASSERT_TRUE(SceneManager::LoadScene("Game"));
  EXPECT_FALSE(old);
  EXPECT_EQ(SceneManager::ActiveScene().name(), "Game");
  EXPECT_NE(SceneManager::ActiveScene().FindRoot("GameRoot"), nullptr);
  EXPECT_EQ(SceneManager::PersistentScene().FindRoot("Keeper"), keeper);
  EXPECT_TRUE(keptChild->activeInHierarchy());
  // The old scene is fully torn down before the new one wakes, and the kept object gets no hook at
  // all.
  EXPECT_THAT(journal, ElementsAre("menu.OnDisable", "menu.OnDestroy", "game.Awake", "game.OnEnable"));

  journal.clear();
  Tick();
  // No frame ran before the load, so "kept" is still owed its Start. The active scene goes before
  // the persistent one in each pass.
  EXPECT_THAT(journal, ElementsAre("game.Start", "kept.Start", "game.Update", "kept.Update",
                                   "game.LateUpdate", "kept.LateUpdate"));
}

TEST_F(SceneTest, UnknownSceneChangesNothing) {
  GameObject* root = GameObject::Create("Root");
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  EXPECT_EQ(SceneManager::ActiveScene().FindRoot("Root"), root);
  EXPECT_FALSE(SceneManager::HasScene("Nowhere"));
}

TEST_F(SceneTest, KeepingADetachedObjectAcrossLoadsWakesIt) {
  std::shared_ptr<GameObject> detached = GameObject::CreateDetached("Service");
  detached->AddComponent<Recorder>(&journal, "s");
  EXPECT_TRUE(journal.empty());
  // Moving it into the persistent scene makes it active in a hierarchy, so both hooks run inside
  // this call.
  GameObject::DontDestroyOnLoad(detached.get());
  EXPECT_TRUE(detached->activeInHierarchy());
  EXPECT_THAT(journal, ElementsAre("s.Awake", "s.OnEnable"));
}

TEST_F(SceneTest, ResetDestroysEverything) {
  Ref<GameObject> a = GameObject::Create("A");
  Ref<GameObject> b = GameObject::Create("B");
  // Puts one object in each scene, since Reset must empty the persistent one too.
  GameObject::DontDestroyOnLoad(b.get());
  SceneManager::RegisterScene("S", [](Scene&) {});
  SceneManager::Reset();
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_FALSE(SceneManager::HasScene("S"));
}

}  // namespace
}  // namespace engine
