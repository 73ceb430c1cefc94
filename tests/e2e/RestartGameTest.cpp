// Restarting the running game, as a change of language does: the whole main scene and the client
// go, a new scene and client come, and the game plays on. Many restarts in one process leave no
// stale reference behind (the sanitizer suite runs this too).
#include <gtest/gtest.h>

#include "board/BombClearManager.h"
#include "client/Client.h"
#include "engine/core/Scene.h"
#include "screens/DifficultyBoard.h"
#include "screens/ModMenu.h"
#include "tests/e2e/GameFixture.h"

namespace bombclear::e2e {
namespace {

using PelPlugin::Client;

class RestartGameTest : public GameFixture {};

TEST_F(RestartGameTest, TheGamePlaysOnAfterEveryRestart) {
  ASSERT_TRUE(Client::IsInited());
  const size_t kept = engine::SceneManager::PersistentScene().roots().size();
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("restart " + std::to_string(round));
    engine::Ref<Client> old = Client::Ins;
    engine::Ref<ModMenu> oldMenu = ModMenu::Ins;
    engine::Ref<BombClearManager> oldBoard(BombClearManager::Instance);
    Client::Ins->RestartGame();
    Play("wait 0.2");
    EXPECT_FALSE(old);
    EXPECT_FALSE(oldMenu);
    EXPECT_FALSE(oldBoard);
    ASSERT_TRUE(Client::IsInited());
    ASSERT_TRUE(ModMenu::Ins);
    EXPECT_EQ(engine::SceneManager::PersistentScene().roots().size(), kept);
    // The start-up shows the difficulty list again; the first level opens a playable board.
    ASSERT_TRUE(DifficultyBoard::Ins);
    Play("tap " + AtObject(*Find(DifficultyBoard::Ins.get(), "Levels/Easy")) + "\nwait 0.1");
    ASSERT_NE(game->board(), nullptr);
    Play("tap " + At(0, 0) + "\nwait 0.1");
    EXPECT_EQ(board().curRunState, GameRunState::Runing);
  }
}

}  // namespace
}  // namespace bombclear::e2e
