#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "screens/ui/SingleUiBehaviour.h"

namespace bombclear {

// The guide of the first game: two pages, the first on digging and flagging, the second on number
// chords and zoom. Its button turns to the second page, then ends the guide on the difficulty list.
class GuideBoard : public PelUI::SingleUiBehaviour<GuideBoard> {
 public:
  std::vector<engine::Ref<engine::GameObject>> guides;  // the page objects, at least two
  int32_t index = 0;

  // Covers the main stack with "UI/GuaidenceBoard".
  static void Show();

  void OnUIShow(const PelUI::UIArgs& args) override;
  // The guide's button: the next page, or, after the last one, the end of the guide: the first
  // game is over and the difficulty list is shown (the same list when the guide came from it).
  void OnClick();

 protected:
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void ShowPage(int32_t page);
};

}  // namespace bombclear
