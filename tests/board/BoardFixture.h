#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardServices.h"
#include "board/BombClearManager.h"
#include "board/Element.h"
#include "board/GridPool.h"
#include "engine/core/Random.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/PointerEventData.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace bombclear::test {

// Records every outward call of the board, and answers the questions the board asks.
class RecordingServices : public BoardServices {
 public:
  struct GameOverShown {
    std::string result, bestTime;
  };
  struct InterShown {
    std::string placement;
    std::function<void()> onStart, onFinish;
  };

  std::vector<std::string> faces;
  std::vector<int> bombCounts;
  int flagImgResets = 0;
  std::vector<GameOverShown> gameOvers;
  int reviveOffers = 0;
  std::vector<std::string> effects;
  std::vector<bool> mutes;
  bool videoReady = false;
  std::vector<std::string> videoQueries;
  std::vector<InterShown> inters;
  // Called at each face change and each sprite request, as they happen, for tests that need to
  // see the board at that moment.
  std::function<void(const std::string&)> onFace;
  std::function<void(const std::string&)> onSprite;

  void ShowFace(const std::string& name) override {
    faces.push_back(name);
    if (onFace) onFace(name);
  }
  void ResetFlagImg() override { ++flagImgResets; }
  void SetBombCount(int count) override { bombCounts.push_back(count); }
  void ShowGameOverBoard(const std::string& result, const std::string& best) override {
    gameOvers.push_back({result, best});
  }
  void ShowWatchAdVideoBoard() override { ++reviveOffers; }
  void PlayEffect(const std::string& clip) override { effects.push_back(clip); }
  void SetEffectsMute(bool mute) override { mutes.push_back(mute); }
  bool IsVideoReady(const std::string& placement) override {
    videoQueries.push_back(placement);
    return videoReady;
  }
  void ShowInter(const std::string& placement, std::function<void()> onStart,
                 std::function<void()> onFinish) override {
    inters.push_back({placement, std::move(onStart), std::move(onFinish)});
  }
  std::string Localize(const std::string& key) override { return "<" + key + ">"; }
  engine::SpritePtr GetSprite(const std::string& name) override;

 private:
  std::map<std::string, engine::SpritePtr> sprites_;
};

// A board in a scene as the game builds it: the pool, a grid container of 780 px in a content
// object, the controller, and a cell template of an Element whose first child is a button image.
class BoardFixture : public support::EngineFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  // Stores the difficulty and sets a round up with ReStart.
  void StartRound(int difficulty);
  Element* Cell(int x, int y) const { return board->elementsArray(x, y); }
  // Places exactly these mines (instead of the random placement at the first action).
  void PlaceMines(const std::vector<std::pair<int, int>>& mines);
  // What a dig-mode release on a covered cell does: open it, or dig the mine.
  void Dig(int x, int y);
  // Press and release of an opened number: the preview, then the chord and its failure path.
  void Chord(int x, int y);
  void Flag(int x, int y) { Cell(x, y)->FlagGrid(); }

  // A finger event as the engine's input sees it (the cells read the touch count), applied at once.
  void Finger(engine::InputEvent::Type type, int id, engine::Vector2 at);
  static engine::PointerEventData At(engine::Vector2 at);
  // The mouse finger going down on a cell's button and coming up again, through the cell's own
  // pointer handlers, as the event system calls them (a press also offers a potential drag).
  void Down(int x, int y, engine::Vector2 at = {10, 10});
  void Up(int x, int y, engine::Vector2 at = {10, 10});
  // Down, one frame, Up.
  void Tap(int x, int y);
  // Down, `seconds` of frames of 1/60 s, Up.
  void Hold(int x, int y, float seconds);
  // Runs frames until the round-end sequence has shown its dialog (or a second passes).
  void FinishRoundEndAnimation();

  int CountCells(ElementState state) const;
  int CountTags(ElementTag tag) const;
  // Cells neither opened nor flagged, counted from the grid itself.
  int CountNotOpened() const;
  // Cell widgets that exist anywhere (on the board or in the pool).
  int CountWidgets() const;

  support::TempDir dataDir{"bombclear-board"};
  RecordingServices services;
  BombClearManager* board = nullptr;
  GridPool* pool = nullptr;
  engine::Transform* grid = nullptr;
  engine::Transform* content = nullptr;
};

}  // namespace bombclear::test
