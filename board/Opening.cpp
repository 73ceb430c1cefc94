// Opening cells: counting neighbouring mines, showing numbers and empty cells, and spreading
// depth-first over empty areas. Every opening goes through DectectBomb.
#include <algorithm>

#include "board/BombClearManager.h"
#include "board/Element.h"
#include "engine/core/Log.h"

namespace bombclear {
namespace {

// The spreading visits an empty cell's neighbours in this order, with these log labels.
struct SpreadStep {
  int dx, dy;
  const char* label;
};
constexpr SpreadStep kSpreadOrder[8] = {
    {-1, 0, "左"},   {1, 0, "右"},     {0, 1, "上"},   {0, -1, "下"},
    {-1, 1, "左上"}, {-1, -1, "左下"}, {1, 1, "右上"}, {1, -1, "右下"},
};

}  // namespace

void BombClearManager::DectectBomb(Element* cell, const char* label) {
  if (cell == nullptr) return;
  ClickLoad(cell);
  SetCurState(cell, label);
}

void BombClearManager::SetCurState(Element* cell, const char* label) {
  cell->bombCount0 += 1;
  if (cell->bombCount0 > 1) {
    engine::Log::Info("重复:", cell->bombCount0, "::", cell->_X, ":", cell->_Y, ":", label);
  }
  for (const auto& [dx, dy] : kNeighbourOrder) DetectBombNearBy(cell->_X + dx, cell->_Y + dy, cell);
  ReDetect(cell);
}

void BombClearManager::DetectBombNearBy(int x, int y, Element* cell) {
  Element* neighbour = CellAt(x, y);
  if (neighbour == nullptr || !neighbour->HoldsMine()) return;
  cell->cbState = ClickButtonState::Number;
  if (std::find(cell->bombs.begin(), cell->bombs.end(), neighbour) != cell->bombs.end()) {
    engine::Log::Info("同一个bomb:", cell->_X, cell->_Y, "x:", x, "y:", y);
    return;
  }
  cell->bombs.push_back(neighbour);
  cell->bombCount += 1;
}

void BombClearManager::ReDetect(Element* cell) {
  cell->detectIndex += 1;
  if (cell->detectIndex > 1) return;  // a cell opens once per round
  notOpenedCount -= 1;
  cell->elementState = ElementState::Opened;
  if (cell->bombCount > 0) {
    cell->elementTag = ElementTag::Number;
    cell->ShowImage(ElementTag::Number);
    IsGameOver();
    return;
  }
  cell->elementTag = ElementTag::Empty;
  cell->ShowImage(ElementTag::Empty);
  IsGameOver();
  RedectExpend(cell);
}

void BombClearManager::RedectExpend(Element* cell) {
  spreadStack_.push_back({cell, 0});
  if (spreading_) return;  // an outer call is walking the stack and takes this cell next
  spreading_ = true;
  // Each step visits the next neighbour of the cell on top; opening an empty neighbour pushes it,
  // so its whole area is walked before its parent's next neighbour, as a recursion would.
  while (!spreadStack_.empty()) {
    SpreadFrame& top = spreadStack_.back();
    if (top.next == 8) {
      spreadStack_.pop_back();
      continue;
    }
    const SpreadStep& step = kSpreadOrder[top.next++];
    Element* from = top.cell;  // `top` may move when the opening below pushes
    DectectBomb(ReDetectCenter(from->_X + step.dx, from->_Y + step.dy, from), step.label);
  }
  spreading_ = false;
}

Element* BombClearManager::ReDetectCenter(int x, int y, Element* cell) {
  Element* neighbour = CellAt(x, y);
  if (neighbour == nullptr || neighbour->elementState != ElementState::NotOpened) return nullptr;
  if (neighbour == cell) engine::Log::Info("不同位置相同值");
  return neighbour;
}

}  // namespace bombclear
