// The board's costs against the frame: set-up of the expert board from an empty and from a full
// pool, the replay reset, the first dig of a round (mine placement and the largest cascade) and a
// chord. Each must stay far inside a 16 ms frame; the target is 1 ms on one core. The stored
// preferences live on the machine's temporary directory, as the game's would on its data disk.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "board/BoardServices.h"
#include "board/BombClearManager.h"
#include "board/Defines.h"
#include "board/Element.h"
#include "board/GridPool.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "screens/ScreenServices.h"

namespace {

using bombclear::BombClearManager;
using bombclear::Element;
using bombclear::ElementTag;
using engine::GameObject;

struct World {
  bombclear::ScreenServices services;  // the game's own: sprites from the atlas "UI"
  BombClearManager* board = nullptr;
  bombclear::GridPool* pool = nullptr;

  World() {
    static bool once = [] {
      engine::Log::SetQuiet(true);
      const auto dir =
          std::filesystem::temp_directory_path() / ("bombclear-bench-" + std::to_string(getpid()));
      std::filesystem::create_directories(dir);
      engine::PlayerPrefs::Open(dir / "prefs.db");
      std::shared_ptr<GameObject> item = GameObject::CreateDetached("Item");
      item->AddComponent<Element>();
      GameObject::Create("Button", item.get())->AddComponent<engine::Image>();
      engine::Resources::RegisterTemplate("Widget/Item", item);
      return true;
    }();
    (void)once;
    bombclear::BoardServices::Set(&services);
    pool = GameObject::Create("GridPool")->AddComponent<bombclear::GridPool>();
    GameObject* grid = GameObject::Create("Grid");
    grid->transform().SetSizeDelta({1000, 100});
    grid->AddComponent<engine::GridLayoutGroup>();
    board = GameObject::Create("BombClearManager")->AddComponent<BombClearManager>();
    board->parent = &grid->transform();
  }
  ~World() { engine::SceneManager::ActiveScene().Clear(); }

  void Difficulty(int d) { bombclear::Defines::SetDifficulty(d); }
};

void BM_ExpertSetUpFromEmptyPool(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>();
    world->Difficulty(3);
    state.ResumeTiming();
    world->board->ReStart();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ExpertSetUpFromEmptyPool)->Unit(benchmark::kMicrosecond);

void BM_ExpertSetUpFromFullPool(benchmark::State& state) {
  World world;
  world.Difficulty(3);
  world.board->ReStart();
  for (auto _ : state) {
    state.PauseTiming();
    world.Difficulty(0);
    world.board->ReStart();  // 910 widgets back to the pool, 80 out
    world.board->ClearGrid();
    world.Difficulty(3);
    state.ResumeTiming();
    world.board->ReStart();  // 910 out of a pool that holds them all
  }
}
BENCHMARK(BM_ExpertSetUpFromFullPool)->Unit(benchmark::kMicrosecond);

void BM_ExpertReplayRefresh(benchmark::State& state) {
  World world;
  world.Difficulty(3);
  world.board->ReStart();
  for (auto _ : state) world.board->RefreshGame();
}
BENCHMARK(BM_ExpertReplayRefresh)->Unit(benchmark::kMicrosecond);

// The round's first dig places the 230 mines and opens the area around the cell.
void BM_ExpertFirstDig(benchmark::State& state) {
  World world;
  world.Difficulty(3);
  world.board->ReStart();
  uint64_t seed = 0;
  int64_t opened = 0;
  for (auto _ : state) {
    state.PauseTiming();
    world.board->RefreshGame();
    engine::Random::InitState(++seed);
    state.ResumeTiming();
    Element* cell = world.board->elementsArray(17, 13);
    world.board->DectectBomb(cell, "点击数字");
    state.PauseTiming();
    opened += 910 - world.board->notOpenedCount;
    state.ResumeTiming();
  }
  state.counters["cells_opened"] =
      benchmark::Counter(static_cast<double>(opened), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ExpertFirstDig)->Unit(benchmark::kMicrosecond);

// The largest cascade there is: an expert board whose only mine sits in a corner.
void BM_ExpertLargestCascade(benchmark::State& state) {
  World world;
  world.Difficulty(3);
  world.board->ReStart();
  for (auto _ : state) {
    state.PauseTiming();
    world.board->RefreshGame();
    world.board->isLoadBomb = true;
    world.board->elementsArray(34, 25)->elementTag = ElementTag::Bomb;
    state.ResumeTiming();
    world.board->DectectBomb(world.board->elementsArray(0, 0), "点击数字");
  }
}
BENCHMARK(BM_ExpertLargestCascade)->Unit(benchmark::kMicrosecond);

// A satisfied 1 in the middle of the board whose chord opens seven numbers.
void BM_Chord(benchmark::State& state) {
  World world;
  world.Difficulty(3);
  world.board->ReStart();
  BombClearManager& b = *world.board;
  for (auto _ : state) {
    state.PauseTiming();
    b.RefreshGame();
    b.isLoadBomb = true;
    // Mines two rows above and below keep every neighbour of (17,13) a number: no spreading.
    for (int j = 10; j <= 16; ++j)
      b.elementsArray(15, j)->elementTag = b.elementsArray(19, j)->elementTag = ElementTag::Bomb;
    b.elementsArray(16, 13)->elementTag = ElementTag::Bomb;
    Element* number = b.elementsArray(17, 13);
    b.DectectBomb(number, "点击数字");
    b.elementsArray(16, 13)->FlagGrid();
    state.ResumeTiming();
    b.ShowMayBombGrid(number);
    benchmark::DoNotOptimize(b.IsFlagBombRight(number));
  }
}
BENCHMARK(BM_Chord)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
