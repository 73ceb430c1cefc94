/*
 * Connects the board controller to the engine's component callbacks: waking publishes the instance
 * that the cells use, and each update advances the clock and the pinch zoom as the run state
 * allows.
 */
#include "board/BombClearManager.h"

#include "board/KeyboardPlay.h"
#include "engine/core/CloneRemap.h"

namespace bombclear {

BombClearManager* BombClearManager::Instance = nullptr;

void BombClearManager::Awake() {
  Instance = this;
  // The keyboard plays the board wherever the board is played.
  if (GetComponent<KeyboardPlay>() == nullptr) gameObject().AddComponent<KeyboardPlay>();
}

void BombClearManager::OnDestroy() {
  // Clears the pointer only if it is still this one, so a manager that woke later stays published.
  if (Instance == this) Instance = nullptr;
}

void BombClearManager::RemapReferences(const engine::CloneMap& map) {
  parent = engine::Remap(parent, map);
  contentTransform = engine::Remap(contentTransform, map);
  scrollView = engine::Remap(scrollView, map);
}

void BombClearManager::Update() {
  if (curRunState == GameRunState::Runing) CountDownTimer();
  // Pinching already works in Start, while the clock waits for Runing.
  if (curRunState == GameRunState::Start || curRunState == GameRunState::Runing) PinchZoom();
}

}  // namespace bombclear
