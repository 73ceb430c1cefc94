// Setting up a round: the board table, building or reusing the grid, and placing the mines at the
// round's first action.
#include <cmath>
#include <string>

#include "board/BoardServices.h"
#include "board/BombClearManager.h"
#include "board/Defines.h"
#include "board/Element.h"
#include "board/GridPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/GridLayoutGroup.h"

namespace bombclear {
namespace {

struct BoardSize {
  int columns;
  int rows;
  float ratio;
};

// The boards played, by stored difficulty.
constexpr BoardSize kBoardTable[4] = {{8, 10, 0.115f}, {14, 19, 0.115f}, {20, 27, 0.187f}, {26, 35, 0.253f}};
// The sizes the settings screens show; rows differ from the board table for 0 and 1.
constexpr BoardSize kSettingsPresets[4] = {
    {8, 11, 0.115f}, {14, 20, 0.115f}, {20, 27, 0.187f}, {26, 35, 0.253f}};

bool IsTableDifficulty(int d) {
  return d >= 0 && d <= 3;
}

}  // namespace

void BombClearManager::ReStart() {
  InitGame();
  if (!elementsArray.empty() && static_cast<int>(elementsArray.size()) == column * row) {
    RefreshGrid();
    return;
  }
  ClearGrid();
  Sort();
}

void BombClearManager::RefreshGame() {
  InitGame();
  RefreshGrid();
}

void BombClearManager::InitGame() {
  BoardServices& services = BoardServices::Get();
  resurrenceElement = nullptr;
  Defines::SetGameTime(Defines::GameTime() + 1);
  if (parent) parent->SetLocalScale(engine::Vector3::one());
  markedElement.clear();
  curRunState = GameRunState::Start;
  services.ShowFace("i_emoji_normal");
  currentOpState = OperationState::ClearBomb;
  isShrink = false;
  services.ResetFlagImg();
  curCountDown = 0;
  notOpenedCount = 0;
  isLoadBomb = false;
  PreSet();
  isResurrence = false;
}

void BombClearManager::PreSet() {
  const int difficulty = Defines::Difficulty();
  engine::Log::Info("难度:", difficulty);
  if (IsTableDifficulty(difficulty)) {
    const BoardSize& size = kBoardTable[difficulty];
    bombRatio = size.ratio;
    column = size.columns;
    row = size.rows;
  }
  const int mines = static_cast<int>(std::floor(bombRatio * static_cast<float>(column * row)));
  NumberOfMine = TotalBomb = numberBombFixe = mines;
  notOpenedCount = column * row;
  BoardServices::Get().SetBombCount(TotalBomb);
}

void BombClearManager::RefreshGrid() {
  if (static_cast<int>(elementsArray.size()) != column * row) {
    // The stored difficulty changed since the grid was built: a replay of the old size would leave
    // the board and its counters disagreeing, so build the right one.
    ClearGrid();
    Sort();
    return;
  }
  const float start = engine::Time::realtimeSinceStartup();
  for (Element* cell : elementsArray.cells()) cell->InitElement();
  engine::Log::Info("刷新时间差:", engine::Time::realtimeSinceStartup() - start);
}

void BombClearManager::ClearGrid() {
  if (elementsArray.empty()) return;
  const float start = engine::Time::realtimeSinceStartup();
  for (int i = arryRow - 1; i >= 0; --i) {
    for (int j = arrayColumn - 1; j >= 0; --j) {
      if (Element* cell = elementsArray(i, j); cell != nullptr && GridPool::instance != nullptr) {
        GridPool::instance->RecycleObj(&cell->gameObject());
      }
    }
  }
  // Drop the array now rather than at the next build: it would still name widgets that are back in
  // the pool, and a second teardown or a replay would hand them out or reset them twice.
  elementsArray = ElementGrid();
  engine::Log::Info("销毁时间差:", engine::Time::realtimeSinceStartup() - start);
}

void BombClearManager::ClearGrids() {
  ClearGrid();
}

void BombClearManager::Sort() {
  elementsArray = ElementGrid(row, column);
  FitGridToView();
  engine::Transform* container = parent.get();
  const float width = container != nullptr ? container->rect().width : 0;
  const float side = column > 0 ? width / static_cast<float>(column) : 0;
  if (container != nullptr) container->SetSizeWithCurrentAnchors(1, side * static_cast<float>(row));
  cellMaxScale = side > 0 ? (width / 6) / side : 1;
  if (container != nullptr) {
    if (auto* grid = container->GetComponent<engine::GridLayoutGroup>()) grid->SetCellSize({side, side});
  }
  const float start = engine::Time::realtimeSinceStartup();
  for (int i = 0; i < row; ++i) {
    for (int j = 0; j < column; ++j) {
      engine::GameObject* widget = GridPool::instance != nullptr ? GridPool::instance->GetObject() : nullptr;
      Element* cell = widget != nullptr ? widget->GetComponent<Element>() : nullptr;
      if (cell == nullptr) {
        // No pool, no template, or a template without the cell component: scene content is broken.
        // Leave no half-built grid behind.
        engine::Log::Error("cannot build the board: no cell widget from the pool");
        if (widget != nullptr) GridPool::instance->RecycleObj(widget);
        arryRow = i + 1;
        arrayColumn = column;
        ClearGrid();
        arryRow = arrayColumn = 0;
        return;
      }
      widget->SetName("Item");
      widget->SetActive(true);
      widget->SetParent(container != nullptr ? &container->gameObject() : nullptr);
      cell->InitElement();
      cell->_X = i;
      cell->_Y = j;
      cell->elementTag = ElementTag::NotBomb;
      cell->elementState = ElementState::NotOpened;
      cell->ShowImage(ElementTag::NotBomb);
      widget->transform().SetLocalScale(engine::Vector3::one());
      engine::Vector3 position = widget->transform().localPosition();
      position.z = 0;
      widget->transform().SetLocalPosition(position);
      elementsArray(i, j) = cell;
    }
  }
  engine::Log::Info("生成时间差:", engine::Time::realtimeSinceStartup() - start);
  arryRow = row;
  arrayColumn = column;
  notOpenedCount = column * row;
}

void BombClearManager::ClickLoad(Element* cell) {
  if (isLoadBomb) return;
  isLoadBomb = true;
  if (elementsArray.empty()) return;
  // Placement draws until it has enough; it cannot finish if the protected block leaves too few
  // cells, which no board of the table does, but a board of another size might.
  int freeCells = 0;
  for (Element* c : elementsArray.cells()) {
    if (c != nullptr && IsGridNearBy(c->_X, c->_Y, cell)) ++freeCells;
  }
  const int toPlace = NumberOfMine <= freeCells ? NumberOfMine : freeCells;
  if (toPlace < NumberOfMine) {
    engine::Log::Error("not enough cells outside the first cell's block for ", NumberOfMine,
                       " mines; placing ", toPlace);
  }
  int placed = 0;
  while (placed < toPlace) {
    const int x = engine::Random::Range(0, row);
    const int y = engine::Random::Range(0, column);
    if (!IsGridNearBy(x, y, cell)) continue;
    Element* target = elementsArray(x, y);
    if (target == nullptr || target->elementTag == ElementTag::Bomb) continue;
    target->elementTag = ElementTag::Bomb;
    if (curCheat == Cheat::Cheat) target->ShowSprite("i_bombs_off");
    ++placed;
  }
}

bool BombClearManager::IsGridNearBy(int x, int y, const Element* cell) const {
  if (cell == nullptr) return true;
  return std::abs(x - cell->_X) > 1 || std::abs(y - cell->_Y) > 1;
}

void BombClearManager::SetRowColumn() {
  const int difficulty = Defines::Difficulty();
  if (IsTableDifficulty(difficulty)) {
    const BoardSize& preset = kSettingsPresets[difficulty];
    Defines::SetBombs(preset.ratio);
    Defines::SetRow(preset.rows);
    Defines::SetColumn(preset.columns);
    Defines::SetCellsAndBombs(std::to_string(preset.columns) + "*" + std::to_string(preset.rows));
  } else {
    Defines::SetBombs(0);
    Defines::SetRow(0);
    Defines::SetColumn(0);
    Defines::SetCellsAndBombs("0*0");
  }
}

}  // namespace bombclear
