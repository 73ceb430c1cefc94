#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/BoardTypes.h"
#include "board/ElementGrid.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace bombclear {

class Element;

// The board controller: owns the grid and every piece of state of the round in play. It lives as
// long as the in-game screen and publishes itself as Instance when it wakes. Screens read
// curRunState and curCountDown and write curRunState (pause, resume) and currentOpState.
class BombClearManager : public engine::ComponentOf<BombClearManager> {
 public:
  static BombClearManager* Instance;

  ElementGrid elementsArray;
  int32_t row = 9;
  int32_t column = 9;
  int32_t arryRow = 0;
  int32_t arrayColumn = 0;
  float bombRatio = 0;
  int32_t NumberOfMine = 0;
  int32_t numberBombFixe = 0;
  int32_t TotalBomb = 0;  // mines minus flags; below zero with more flags than mines
  int32_t notOpenedCount = 0;
  std::vector<Element*> markedElement;  // flagged cells, in the order they were flagged
  bool isLoadBomb = false;
  GameRunState curRunState = GameRunState::None;
  OperationState currentOpState = OperationState::ClearBomb;
  Cheat curCheat = Cheat::NoCheat;
  bool isResurrence = false;
  Element* resurrenceElement = nullptr;
  float curCountDown = 0;  // whole seconds of play, 0 to 3599
  float totalTime = 0;     // seconds collected towards the next whole second
  bool isShrink = false;
  float preX = 0;
  float preY = 0;
  float cellMaxScale = 1;
  engine::Ref<engine::Transform> parent;            // the grid container
  engine::Ref<engine::Transform> contentTransform;  // the scroll view's content
  engine::Ref<engine::GameObject> scrollView;       // the scroll view that pans the board

  // Set-up.
  void ReStart();
  void RefreshGame();
  void InitGame();
  void PreSet();
  void RefreshGrid();
  void ClearGrid();
  void ClearGrids();
  void Sort();
  void ClickLoad(Element* cell);
  bool IsGridNearBy(int x, int y, const Element* cell) const;
  void SetRowColumn();

  // Opening.
  void DectectBomb(Element* cell, const char* label);
  void SetCurState(Element* cell, const char* label);
  void DetectBombNearBy(int x, int y, Element* cell);
  void ReDetect(Element* cell);
  void RedectExpend(Element* cell);
  Element* ReDetectCenter(int x, int y, Element* cell);

  // Flags and chords.
  void FlagBlock(bool isClearBomb);
  void ShowMayBombGrid(Element* cell);
  void MayBombGrid(int x, int y, Element* cell);
  bool IsFlagBombRight(Element* cell);

  // Round end, revive and clock.
  void IsGameOver();
  void GameOverHandle(GameState state);
  // A dug mine or a chord that met one: offers the revive when the clock shows more than five
  // seconds and a video is ready, else ends the round.
  void MineReached(Element* mine);
  void IsResurrence();
  void Resurrence();
  std::string ShowBestTime(bool isWin);
  void CountDownTimer();

  // Zoom: the mouse-wheel zoom of the scroll content, and the two-finger pinch of the grid.
  void ResetContentSize(float value);
  void PinchZoom();
  // The desktop's zoom (Ctrl + wheel, the + and − keys): the scroll content's scale moved by
  // `notches` desktop steps within the limits of ResetContentSize; returns the scale it took.
  float ZoomContentBy(float notches);
  // The 0 key: both zooms back to 1.
  void ResetZoom();
  // The build setting "DesktopPlay"."ZoomStep": the zoom of one wheel notch or key press.
  static float DesktopZoomStep();

  // How the board sits in its scroll view. The round-end zoom grows the grid to this many times
  // its scale; a grid built in a scroll view is at most as wide as leaves that zoom, and the
  // board's frame around it, inside the view.
  static constexpr float kRoundEndZoom = 1.2f;
  static constexpr float kFrameMargin = 16;  // the frame drawn around the grid, in grid units
  void FitGridToView();
  // The scroll content takes the size of the grid as drawn (zoomed, with its frame), so the scroll
  // view can bring every cell into view at every zoom. Runs every frame after the updates.
  void FitContentToGrid();

  // The cells' common neighbour order: (x+1,y) (x-1,y) (x,y+1) (x,y-1) (x-1,y+1) (x-1,y-1) (x+1,y+1)
  // (x+1,y-1).
  static constexpr int kNeighbourOrder[8][2] = {{1, 0},  {-1, 0},  {0, 1}, {0, -1},
                                                {-1, 1}, {-1, -1}, {1, 1}, {1, -1}};

  // The cell at (x, y) of the current board; null outside it.
  Element* CellAt(int x, int y) const {
    return x >= 0 && y >= 0 && x < row && y < column && elementsArray.Contains(x, y) ? elementsArray(x, y)
                                                                                     : nullptr;
  }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override { FitContentToGrid(); }
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void CloseRound(GameState state);

  // The spreading runs on this explicit stack instead of the call stack: each entry is an opened
  // empty cell and the index of its next neighbour to visit, so cells open in exactly the order of
  // a depth-first recursion, at any depth.
  struct SpreadFrame {
    Element* cell;
    int next;
  };
  std::vector<SpreadFrame> spreadStack_;
  bool spreading_ = false;
  float gridDesignWidth_ = 0;  // the grid container's width as the scene made it
};

}  // namespace bombclear
