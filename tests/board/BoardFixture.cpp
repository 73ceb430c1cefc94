/*
 * Builds a small scene around the real board controller and plays rounds on it for the board
 * tests. SetUp prepares preferences, services and the cell template before it adds the pool and
 * the controller, and StartRound then has the controller lay out its cells. Tests act on a cell
 * either through Dig and Chord, which call the board directly, or through Down and Up, which go
 * through the engine's input and the cell's pointer handlers. The counting methods read the grid
 * and the scenes themselves, independent of the controller's own counters.
 */
#include "tests/board/BoardFixture.h"

#include "board/Defines.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"

namespace bombclear::test {

using engine::GameObject;

engine::SpritePtr RecordingServices::GetSprite(const std::string& name) {
  if (onSprite) onSprite(name);
  // The first request for a name inserts a null entry that is filled below; later requests return
  // that same sprite object.
  auto& sprite = sprites_[name];
  if (sprite == nullptr) {
    auto made = std::make_shared<engine::Sprite>();
    made->name = name;
    sprite = made;
  }
  return sprite;
}

void BoardFixture::SetUp() {
  EngineFixture::SetUp();
  engine::Log::SetQuiet(true);
  engine::PlayerPrefs::Open(dataDir / "prefs.db");
  BoardServices::Set(&services);

  std::shared_ptr<GameObject> item = GameObject::CreateDetached("Item");
  item->AddComponent<Element>();
  GameObject* button = GameObject::Create("Button", item.get());
  button->AddComponent<engine::Image>();
  engine::Resources::RegisterTemplate("Widget/Item", item);

  pool = GameObject::Create("GridPool")->AddComponent<GridPool>();
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->transform().SetSizeDelta({1080, 1920});
  GameObject* contentObject = GameObject::Create("Content", canvas);
  contentObject->transform().SetSizeDelta({780, 1200});
  content = &contentObject->transform();
  GameObject* gridObject = GameObject::Create("Grid", contentObject);
  // The height of 100 is only a start value: the board sets it from the cell size, 975 for 10 rows
  // of 97.5.
  gridObject->transform().SetSizeDelta({780, 100});
  gridObject->AddComponent<engine::GridLayoutGroup>();
  grid = &gridObject->transform();

  board = GameObject::Create("BombClearManager")->AddComponent<BombClearManager>();
  board->parent = grid;
  board->contentTransform = content;
}

void BoardFixture::TearDown() {
  // Comes first, so that code it runs can still reach the services, the templates and the open
  // preferences.
  ResetEngine();
  engine::Resources::Clear();
  BoardServices::Set(nullptr);
  engine::PlayerPrefs::Close();
  engine::Log::SetQuiet(false);
  EngineFixture::TearDown();
}

void BoardFixture::StartRound(int difficulty) {
  Defines::SetDifficulty(difficulty);
  board->ReStart();
}

void BoardFixture::PlaceMines(const std::vector<std::pair<int, int>>& mines) {
  // Only this flag and the tags change; NumberOfMine and the other counters keep the values of the
  // difficulty.
  board->isLoadBomb = true;
  for (auto [x, y] : mines) Cell(x, y)->elementTag = ElementTag::Bomb;
}

void BoardFixture::Dig(int x, int y) {
  Element* cell = Cell(x, y);
  // Only a round still at Start begins to run; one that is over stays over.
  if (board->curRunState == GameRunState::Start) board->curRunState = GameRunState::Runing;
  if (cell->cbState != ClickButtonState::Normal) return;
  cell->elementState = ElementState::Opened;
  // A number already uncovered no longer shows the block sprite, so digging it again does not run
  // the detection twice.
  if (cell->elementTag == ElementTag::NotBomb && cell->shownSprite() == "f_block") {
    board->DectectBomb(cell, "点击数字");
  }
  if (cell->elementTag == ElementTag::Bomb) cell->ShowImage(ElementTag::Bomb);
}

void BoardFixture::Chord(int x, int y) {
  Element* cell = Cell(x, y);
  board->ShowMayBombGrid(cell);
  for (Element* covered : cell->NotOpenNoFlag) covered->SetImageScale(1);
  if (board->IsFlagBombRight(cell)) return;
  board->MineReached(board->resurrenceElement);
}

void BoardFixture::Finger(engine::InputEvent::Type type, int id, engine::Vector2 at) {
  engine::InputEvent e;
  e.type = type;
  e.pointerId = id;
  e.position = at;
  engine::Input::Feed(e);
  engine::Input::BeginFrame();
}

engine::PointerEventData BoardFixture::At(engine::Vector2 at) {
  engine::PointerEventData e;
  e.position = e.pressPosition = at;
  return e;
}

void BoardFixture::Down(int x, int y, engine::Vector2 at) {
  // The input learns of the finger before the handlers run, because they read the touch count. Up
  // keeps the same order, so the finger is already gone when OnPointerUp runs.
  Finger(engine::InputEvent::Type::PointerDown, 0, at);
  engine::PointerEventData e = At(at);
  Element* cell = Cell(x, y);
  cell->OnPointerDown(*cell->btn, e);
  cell->OnINPDrag(*cell->btn, e);
}

void BoardFixture::Up(int x, int y, engine::Vector2 at) {
  Finger(engine::InputEvent::Type::PointerUp, 0, at);
  engine::PointerEventData e = At(at);
  Element* cell = Cell(x, y);
  cell->OnPointerUp(*cell->btn, e);
}

void BoardFixture::Tap(int x, int y) {
  Down(x, y);
  Tick();
  Up(x, y);
}

void BoardFixture::Hold(int x, int y, float seconds) {
  Down(x, y);
  // Adding 0.5 rounds to the nearest frame, so a product such as 17.99 gives 18 frames and not 17.
  Tick(static_cast<int>(seconds * 60 + 0.5f));
  Up(x, y);
}

void BoardFixture::FinishRoundEndAnimation() {
  // Compared with the count at entry, so a dialog from an earlier round does not end the wait.
  // After 120 frames the loop stops without failing the test.
  const size_t shown = services.gameOvers.size();
  for (int frame = 0; frame < 120 && services.gameOvers.size() == shown; ++frame) Tick();
}

int BoardFixture::CountCells(ElementState state) const {
  int n = 0;
  for (const Element* c : board->elementsArray.cells()) n += c->elementState == state;
  return n;
}

int BoardFixture::CountTags(ElementTag tag) const {
  int n = 0;
  for (const Element* c : board->elementsArray.cells()) n += c->elementTag == tag;
  return n;
}

int BoardFixture::CountNotOpened() const {
  return CountCells(ElementState::NotOpened);
}

int BoardFixture::CountWidgets() const {
  // One list collects the widgets of all roots, the inactive ones under the pool included.
  std::vector<Element*> all;
  for (engine::Scene* scene : engine::SceneManager::LoadedScenes()) {
    for (const auto& root : scene->roots()) root->GetComponentsInChildren(all);
  }
  return static_cast<int>(all.size());
}

}  // namespace bombclear::test
