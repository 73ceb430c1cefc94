/*
 * Keeps one cell's state, draws it, and handles putting a flag on it or taking it off. The grid
 * builder calls InitElement before a cell is used, and again when the grid is replayed, which also
 * finds the image that all drawing goes through. Flagging changes the cell together with the
 * shared counters and flag list of the board manager, then asks the manager whether the round is
 * over.
 */
#include "board/Element.h"

#include <algorithm>
#include <string>

#include "board/BoardServices.h"
#include "board/BombClearManager.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace bombclear {

void Element::InitElement() {
  detectIndex = 0;
  elementTag = ElementTag::NotBomb;
  elementState = ElementState::NotOpened;
  NotOpenFlaged.clear();
  NotOpenNoFlag.clear();
  bombs.clear();
  cbState = ClickButtonState::Normal;
  bombCount = 0;
  bombCount0 = 0;
  pressCount = 0;
  isLongPress = false;
  pressDown = false;
  longPressTime = 0.5f;
  pressStart = 0;
  isOnDrag = false;
  // The picture sits on the first child. Without that child or its image m_image is null, and the
  // drawing methods do nothing while the rules still work on the tags.
  btn = gameObject().childCount() > 0 ? gameObject().child(0) : nullptr;
  m_image = btn ? btn->GetComponent<engine::Image>() : nullptr;
  if (m_image) {
    SetImageScale(1);
    engine::Color color = m_image->color();
    // An opened empty cell was made transparent by ShowImage; without this a replayed cell would
    // stay invisible.
    color.a = 1;
    m_image->SetColor(color);
  }
  ShowImage(ElementTag::NotBomb);
}

void Element::ShowSprite(const std::string& spriteName) {
  if (!m_image) return;
  engine::SpritePtr sprite = BoardServices::Get().GetSprite(spriteName);
  if (sprite == nullptr) {
    // Without the atlas the cell still records what it shows, so the rules read it back alike.
    auto placeholder = std::make_shared<engine::Sprite>();
    placeholder->name = spriteName;
    sprite = std::move(placeholder);
  }
  m_image->SetSprite(std::move(sprite));
}

const std::string& Element::shownSprite() const {
  // A static string, because the method returns a reference that must outlive the call.
  static const std::string none;
  return m_image ? m_image->spriteName() : none;
}

void Element::ShowImage(ElementTag tag) {
  switch (tag) {
    case ElementTag::Empty:
      ShowSprite("f_cells_empty");
      if (m_image) {
        engine::Color color = m_image->color();
        color.a = 0;  // the opened empty cell shows the board's background
        m_image->SetColor(color);
      }
      break;
    case ElementTag::Bomb:
      ShowSprite("i_bombs_on");
      engine::Log::Info("摸到炸弹");
      // Drawing this tag also reports the mine, which can offer the revive or end the round. To
      // show a mine without that effect, use ShowSprite, as ClickLoad does.
      if (BombClearManager::Instance != nullptr) BombClearManager::Instance->MineReached(this);
      break;
    case ElementTag::Number:
      // bombCount must be set before this call: 3 selects i_number_3.
      ShowSprite("i_number_" + std::to_string(bombCount));
      break;
    case ElementTag::FlagBombReal:
    case ElementTag::FlagBombFalse:
      ShowSprite("i_cells_sign");
      break;
    case ElementTag::FlagBombRealShow:
      ShowSprite("i_cells_sign_error_02");
      break;
    case ElementTag::NotBomb:
      ShowSprite("f_block");
      break;
  }
}

void Element::SetImageScale(float scale) {
  if (m_image) m_image->transform().SetLocalScale({scale, scale, 1});
}

void Element::ResetElementScale(float ratio) {
  if (!m_image) return;
  const engine::Vector3 s = m_image->transform().localScale();
  // Multiplies the present scale, so calls add up: a ratio of 1.2 applied twice gives 1.44.
  m_image->transform().SetLocalScale({s.x * ratio, s.y * ratio, 1});
}

void Element::FlagGrid() {
  BombClearManager* board = BombClearManager::Instance;
  if (board == nullptr) return;
  // A flag can be the round's first action, so the mines are placed before the tag is read. This
  // cell and its neighbours are kept free of them, so such a first flag becomes FlagBombFalse.
  board->ClickLoad(this);
  BoardServices& services = BoardServices::Get();
  switch (elementTag) {
    case ElementTag::Empty:
    case ElementTag::Number:
      return;  // opened cells take no flag
    case ElementTag::FlagBombReal:
      services.ShowFace("i_emoji_normal");
      cbState = ClickButtonState::Normal;
      elementTag = ElementTag::Bomb;
      elementState = ElementState::NotOpened;
      // Comes last because it ends with the round-over check, which must follow the cell's own
      // changes.
      UnflagSteps();
      return;
    case ElementTag::FlagBombFalse:
      services.ShowFace("i_emoji_normal");
      elementTag = ElementTag::NotBomb;
      elementState = ElementState::NotOpened;
      cbState = ClickButtonState::Normal;
      UnflagSteps();
      return;
    default:
      elementTag = elementTag == ElementTag::Bomb ? ElementTag::FlagBombReal : ElementTag::FlagBombFalse;
      services.ShowFace("i_emoji_normal");
      elementState = ElementState::Flaged;
      cbState = ClickButtonState::Flag;
      ShowSprite("i_cells_sign");
      // A flagged cell leaves the unopened count: on the 8 by 10 board the first flag takes it
      // from 80 to 79, and the mine counter from 9 to 8.
      board->notOpenedCount -= 1;
      board->markedElement.push_back(this);
      board->TotalBomb -= 1;
      services.SetBombCount(board->TotalBomb);
      board->IsGameOver();
      return;
  }
}

void Element::UnflagSteps() {
  // Not tested for null here, since FlagGrid has already returned if there is no manager.
  BombClearManager* board = BombClearManager::Instance;
  ShowSprite("f_block");
  board->TotalBomb += 1;
  BoardServices::Get().SetBombCount(board->TotalBomb);
  board->notOpenedCount += 1;
  auto& marked = board->markedElement;
  // Removes this cell and keeps the other flags in the order they were placed.
  marked.erase(std::remove(marked.begin(), marked.end(), this), marked.end());
  board->IsGameOver();
}

}  // namespace bombclear
