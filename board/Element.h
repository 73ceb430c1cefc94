#pragma once

#include <cstdint>
#include <vector>

#include "board/BoardTypes.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"

namespace bombclear {

// One cell of the grid: a component on the cell widget, whose first child is the button carrying
// the cell's image. The lists hold other cells of the same grid; the pool never destroys a cell
// widget, so plain pointers stay valid for as long as the grid exists.
class Element : public engine::ComponentOf<Element> {
 public:
  int32_t detectIndex = 0;  // opening runs this round; the cell opens on the first only
  int32_t bombCount0 = 0;   // counting runs this round
  int32_t _X = 0;           // row
  int32_t _Y = 0;           // column
  ElementTag elementTag = ElementTag::NotBomb;
  ElementState elementState = ElementState::NotOpened;
  engine::Ref<engine::Image> m_image;
  engine::Ref<engine::GameObject> btn;
  std::vector<Element*> NotOpenNoFlag;  // covered unflagged neighbours, gathered at a number's press
  std::vector<Element*> NotOpenFlaged;  // flagged neighbours, gathered at the same time
  std::vector<Element*> bombs;          // distinct neighbouring mines found when counted
  ClickButtonState cbState = ClickButtonState::Normal;
  int32_t pressCount = 0;
  float longPressTime = 0.5f;
  float pressStart = 0;
  bool isLongPress = false;
  bool pressDown = false;
  bool isOnDrag = false;
  int32_t bombCount = 0;
  engine::Vector2 pressPosition{};
  float dragDistance = 100;
  float sizeValue = 1;
  engine::Ref<engine::GameObject> scrollView;  // the board's scroll view, which drags pass to

  // Resets the cell for a new round: covered, no mine, counters cleared, full opacity, "f_block".
  void InitElement();
  // Draws the cell for `tag`; for Bomb this is the dug-mine handler.
  void ShowImage(ElementTag tag);
  // Shows a sprite of the atlas by name (the rules also show "i_bombs_off" and the wrong-flag mark).
  void ShowSprite(const std::string& spriteName);
  const std::string& shownSprite() const;
  // The image's scale ← (x × ratio, y × ratio, 1).
  void ResetElementScale(float ratio);
  void SetImageScale(float scale);
  // Toggles the flag of this cell.
  void FlagGrid();

  bool HoldsMine() const { return bombclear::HoldsMine(elementTag); }

  // Pointer handlers, registered on the button child when the cell starts.
  void OnPointerDown(engine::GameObject& object, engine::PointerEventData& event);
  void OnPointerUp(engine::GameObject& object, engine::PointerEventData& event);
  void OnINPDrag(engine::GameObject& object, engine::PointerEventData& event);
  void OnBeginDrag(engine::GameObject& object, engine::PointerEventData& event);
  void OnDrag(engine::GameObject& object, engine::PointerEventData& event);
  void OnEndDrag(engine::GameObject& object, engine::PointerEventData& event);
  void OnScroll(engine::GameObject& object, engine::PointerEventData& event);
  // The mouse's other buttons: a right click toggles the flag of a covered cell, a middle click (or
  // the left and right buttons together) on a number chords, as the flag-mode taps do.
  void OnButtonDown(engine::GameObject& object, engine::PointerEventData& event);
  void OnButtonUp(engine::GameObject& object, engine::PointerEventData& event);
  // The keyboard on this cell: Space or Return does what a dig-mode tap does (a number chords),
  // F what a flag-mode tap on a covered cell does. Nothing in a finished round.
  void KeyDig();
  void KeyFlag();

 protected:
  void Start() override;
  // The long-press check.
  void Update() override;

 private:
  void UnflagSteps();
  // The guard of the press and drag handlers: the round is over, the event is not the button's,
  // or a second finger or a pinch is in the way.
  bool Ignores(const engine::GameObject& object) const;
  // The scroll view drags are passed to: this cell's, else the controller's.
  engine::GameObject* ScrollView();
  void Chord();
  // The end of a release in dig mode that neither a drag nor a pinch suppressed.
  void DigRelease();
  // The start of the clock and the relaxed face of every release on a cell.
  void Released();
};

}  // namespace bombclear
