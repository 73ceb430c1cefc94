// The dig/flag switch, the press preview of a number and the chord on its release. Flagging a
// single cell is Element::FlagGrid.
#include "board/BombClearManager.h"
#include "board/Element.h"

namespace bombclear {

void BombClearManager::FlagBlock(bool isClearBomb) {
  currentOpState = isClearBomb ? OperationState::ClearBomb : OperationState::MackFlag;
}

void BombClearManager::ShowMayBombGrid(Element* cell) {
  cell->NotOpenNoFlag.clear();
  cell->NotOpenFlaged.clear();
  for (const auto& [dx, dy] : kNeighbourOrder) MayBombGrid(cell->_X + dx, cell->_Y + dy, cell);
  for (Element* covered : cell->NotOpenNoFlag) covered->SetImageScale(0.8f);  // they look pressed
}

void BombClearManager::MayBombGrid(int x, int y, Element* cell) {
  Element* neighbour = CellAt(x, y);
  if (neighbour == nullptr) return;
  if (neighbour->elementState != ElementState::Flaged && neighbour->elementState != ElementState::NotOpened)
    return;
  const bool flagged =
      neighbour->elementTag == ElementTag::FlagBombFalse || neighbour->elementTag == ElementTag::FlagBombReal;
  (flagged ? cell->NotOpenFlaged : cell->NotOpenNoFlag).push_back(neighbour);
}

bool BombClearManager::IsFlagBombRight(Element* cell) {
  if (cell->NotOpenFlaged.empty()) return true;
  if (static_cast<int>(cell->NotOpenFlaged.size()) < cell->bombCount) return true;
  if (cell->NotOpenNoFlag.empty()) return true;
  // Last gathered first: the walk opens (x+1, y-1) first and (x+1, y) last.
  for (auto it = cell->NotOpenNoFlag.rbegin(); it != cell->NotOpenNoFlag.rend(); ++it) {
    Element* neighbour = *it;
    if (neighbour->elementTag == ElementTag::Bomb) {
      resurrenceElement = neighbour;
      return false;
    }
    if (neighbour->detectIndex == 0) DectectBomb(neighbour, "按数字标记雷");
  }
  return true;
}

}  // namespace bombclear
