// The cell under the player's finger: tap to dig or flag, long press to flag, press and release a
// number to chord, and drags passed on to the board's scroll view so the board pans from any cell.
#include <vector>

#include "board/BoardServices.h"
#include "board/BombClearManager.h"
#include "board/Defines.h"
#include "board/Element.h"
#include "board/EventTriggerListener.h"
#include "engine/core/Time.h"
#include "engine/device/Vibration.h"
#include "engine/input/Input.h"
#include "engine/ui/EventHandlers.h"

namespace bombclear {
namespace {

// Calls `call` on every component of the scroll view that takes events of interface H.
template <typename H, typename Call>
void PassTo(engine::GameObject* scrollView, Call call) {
  if (scrollView == nullptr) return;
  for (const auto& component : scrollView->components()) {
    if (auto* handler = dynamic_cast<H*>(component.get());
        handler != nullptr && component->isActiveAndEnabled()) {
      call(*handler);
    }
  }
}

}  // namespace

void Element::Start() {
  if (btn) {
    EventTriggerListener* listener = EventTriggerListener::Get(*btn);
    listener->OnUp = [this](engine::GameObject& o, engine::PointerEventData& e) { OnPointerUp(o, e); };
    listener->OnDown = [this](engine::GameObject& o, engine::PointerEventData& e) { OnPointerDown(o, e); };
    listener->OnDrg = [this](engine::GameObject& o, engine::PointerEventData& e) { OnDrag(o, e); };
    listener->OnIPDrag = [this](engine::GameObject& o, engine::PointerEventData& e) { OnINPDrag(o, e); };
    listener->OnBegDrag = [this](engine::GameObject& o, engine::PointerEventData& e) { OnBeginDrag(o, e); };
    listener->OnEnDrag = [this](engine::GameObject& o, engine::PointerEventData& e) { OnEndDrag(o, e); };
    listener->OnScrollEvent = [this](engine::GameObject& o, engine::PointerEventData& e) { OnScroll(o, e); };
    listener->OnButtonDown = [this](engine::GameObject& o, engine::PointerEventData& e) {
      OnButtonDown(o, e);
    };
    listener->OnButtonUp = [this](engine::GameObject& o, engine::PointerEventData& e) { OnButtonUp(o, e); };
  }
  if (BombClearManager::Instance != nullptr) scrollView = BombClearManager::Instance->scrollView;
}

engine::GameObject* Element::ScrollView() {
  if (!scrollView && BombClearManager::Instance != nullptr)
    scrollView = BombClearManager::Instance->scrollView;
  return scrollView.get();
}

bool Element::Ignores(const engine::GameObject& object) const {
  const BombClearManager* board = BombClearManager::Instance;
  if (board == nullptr || board->curRunState == GameRunState::Over || btn.get() != &object) return true;
  return engine::Input::touchCount() > 1 || board->isShrink;
}

void Element::OnPointerDown(engine::GameObject& object, engine::PointerEventData&) {
  if (Ignores(object)) return;
  if (pressCount++ != 0) return;  // only the first press until the next release counts
  // The mark of a long press lasts until the next press of any kind: a number's press returns early
  // below, and a mark left over from an earlier long press would swallow its release.
  isLongPress = false;
  BombClearManager* board = BombClearManager::Instance;
  BoardServices& services = BoardServices::Get();
  if (elementTag == ElementTag::Number) {
    board->ShowMayBombGrid(this);
    services.PlayEffect("Audio/ui_keytone");
    return;  // a number never becomes a long press
  }
  if (elementState == ElementState::Opened) return;
  if (board->currentOpState == OperationState::ClearBomb) {
    services.ShowFace("i_emoji_scare");
    services.PlayEffect("Audio/ui_keytone");
  }
  pressStart = engine::Time::time();
  pressDown = true;
}

void Element::Update() {
  const BombClearManager* board = BombClearManager::Instance;
  if (board == nullptr || board->curRunState == GameRunState::Over || isOnDrag || board->isShrink ||
      !pressDown || isLongPress) {
    return;
  }
  if (engine::Time::time() - pressStart < longPressTime) return;
  isLongPress = true;
  if (!isOnDrag && !board->isShrink) {
    if (Defines::Viberate_On()) engine::Vibration::Vibrate();
    FlagGrid();
  }
}

void Element::OnPointerUp(engine::GameObject& object, engine::PointerEventData& event) {
  pressCount = 0;
  BombClearManager* board = BombClearManager::Instance;
  if (board == nullptr || board->curRunState == GameRunState::Over || btn.get() != &object) return;
  if (board->curRunState == GameRunState::Start) board->curRunState = GameRunState::Runing;
  pressPosition = {0, 0};
  BoardServices::Get().ShowFace("i_emoji_normal");
  pressDown = false;
  // A press that became half of a two-button chord has had its effect through the chord.
  if (isLongPress || event.buttonChord) return;
  PassTo<engine::IEndDragHandler>(ScrollView(), [&](auto& h) { h.OnEndDrag(event); });

  auto restorePreview = [this] {
    for (Element* covered : NotOpenNoFlag) covered->SetImageScale(1);
  };
  const bool suppressed = isOnDrag || board->isShrink;
  if (board->currentOpState == OperationState::MackFlag) {
    if (elementTag != ElementTag::Number) {
      if (!suppressed) FlagGrid();
      return;
    }
    restorePreview();
    if (suppressed) return;
    Chord();
    return;
  }
  if (elementTag == ElementTag::Number) restorePreview();
  if (suppressed) return;
  DigRelease();
}

void Element::DigRelease() {
  BombClearManager* board = BombClearManager::Instance;
  elementState = ElementState::Opened;
  switch (cbState) {
    case ClickButtonState::Number:
      Chord();
      return;
    case ClickButtonState::Flag:
      elementState = ElementState::Flaged;  // a dig tap on a flag does nothing
      return;
    case ClickButtonState::Normal:
      if (elementTag == ElementTag::NotBomb && shownSprite() == "f_block")
        board->DectectBomb(this, "点击数字");
      if (elementTag == ElementTag::Bomb) ShowImage(ElementTag::Bomb);  // the mine is dug
      return;
  }
}

void Element::Released() {
  BombClearManager* board = BombClearManager::Instance;
  if (board->curRunState == GameRunState::Start) board->curRunState = GameRunState::Runing;
  BoardServices::Get().ShowFace("i_emoji_normal");
}

void Element::KeyDig() {
  BombClearManager* board = BombClearManager::Instance;
  if (board == nullptr || board->curRunState == GameRunState::Over || board->isShrink) return;
  // The press: a number gathers its neighbours for the chord; the tap's sound.
  if (elementTag == ElementTag::Number) {
    board->ShowMayBombGrid(this);
    for (Element* covered : NotOpenNoFlag) covered->SetImageScale(1);
  }
  if (elementTag == ElementTag::Number || elementState != ElementState::Opened)
    BoardServices::Get().PlayEffect("Audio/ui_keytone");
  Released();
  if (elementState == ElementState::Opened && elementTag != ElementTag::Number) return;
  DigRelease();
}

void Element::KeyFlag() {
  BombClearManager* board = BombClearManager::Instance;
  if (board == nullptr || board->curRunState == GameRunState::Over || board->isShrink) return;
  Released();
  if (elementTag != ElementTag::Number) FlagGrid();
}

void Element::OnButtonDown(engine::GameObject& object, engine::PointerEventData& event) {
  if (Ignores(object) || event.button != engine::PointerEventData::InputButton::Middle) return;
  pressDown = false;  // a left press this chord began with is no long press any more
  // The press preview of a number, unless the left button's press of this number showed it already.
  if (elementTag != ElementTag::Number || pressCount != 0) return;
  BombClearManager::Instance->ShowMayBombGrid(this);
  BoardServices::Get().PlayEffect("Audio/ui_keytone");
}

void Element::OnButtonUp(engine::GameObject& object, engine::PointerEventData& event) {
  BombClearManager* board = BombClearManager::Instance;
  if (board == nullptr || board->curRunState == GameRunState::Over || btn.get() != &object) return;
  Released();
  const bool chord = event.button == engine::PointerEventData::InputButton::Middle;
  if (chord && elementTag == ElementTag::Number) {
    for (Element* covered : NotOpenNoFlag) covered->SetImageScale(1);
  }
  // Released away from the cell, or during a pinch: nothing, as for a tap.
  if (!event.eligibleForClick || board->isShrink) return;
  if (!chord) {
    if (elementTag != ElementTag::Number) FlagGrid();
  } else if (elementTag == ElementTag::Number) {
    Chord();
  }
}

void Element::Chord() {
  BombClearManager* board = BombClearManager::Instance;
  if (board->IsFlagBombRight(this)) return;
  board->MineReached(board->resurrenceElement);  // the mine the walk met: revive offer or loss
}

void Element::OnINPDrag(engine::GameObject& object, engine::PointerEventData& event) {
  if (Ignores(object)) return;
  pressPosition = event.position;
  PassTo<engine::IInitializePotentialDragHandler>(ScrollView(),
                                                  [&](auto& h) { h.OnInitializePotentialDrag(event); });
}

void Element::OnBeginDrag(engine::GameObject& object, engine::PointerEventData& event) {
  if (Ignores(object)) return;
  PassTo<engine::IBeginDragHandler>(ScrollView(), [&](auto& h) { h.OnBeginDrag(event); });
}

void Element::OnDrag(engine::GameObject& object, engine::PointerEventData& event) {
  if (Ignores(object)) return;
  // Below the threshold the board stays put and the press can still be a tap.
  if (engine::Input::touchCount() > 0 &&
      engine::Vector2::Distance(engine::Input::GetTouch(0).position, pressPosition) < dragDistance) {
    return;
  }
  isOnDrag = true;
  PassTo<engine::IDragHandler>(ScrollView(), [&](auto& h) { h.OnDrag(event); });
}

void Element::OnEndDrag(engine::GameObject& object, engine::PointerEventData& event) {
  // The drag is over even when a second finger came down during it: a mark left set would turn
  // every later release on this cell into the end of a drag.
  isOnDrag = false;
  if (Ignores(object)) return;
  PassTo<engine::IEndDragHandler>(ScrollView(), [&](auto& h) { h.OnEndDrag(event); });
}

void Element::OnScroll(engine::GameObject&, engine::PointerEventData&) {
  const float wheel = engine::Input::GetAxis("Mouse ScrollWheel");
  BombClearManager* board = BombClearManager::Instance;
  // Ctrl held, or let go in this very frame (a press and release between two frames, the wheel
  // turned in between): the desktop's zoom, a step a notch. A plain notch on this cell goes on
  // from where it left the zoom.
  if (engine::Input::GetKey(engine::Key::Control) || engine::Input::GetKeyUp(engine::Key::Control)) {
    if (board != nullptr) sizeValue = board->ZoomContentBy(wheel);
    return;
  }
  if (wheel > 0) sizeValue += 0.01f;
  if (wheel < 0) sizeValue -= 0.01f;
  if (board != nullptr) board->ResetContentSize(sizeValue);
}

}  // namespace bombclear
