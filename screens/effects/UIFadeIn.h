#pragma once

#include "screens/ui/UIBehaviour.h"

namespace bombclear {

// Fades its screen in from black when shown (unless onlyOnResume) and whenever a page that
// covered it is removed.
class UIFadeIn : public engine::ComponentOf<UIFadeIn, PelUI::UIBehaviour> {
 public:
  bool onlyOnResume = false;

  void OnUIShow(const PelUI::UIArgs& args) override;
  void OnUIResume(bool fromCover) override;
};

// Replays the tween animations of its object each time its screen is shown.
class TweenOnUIShow : public engine::ComponentOf<TweenOnUIShow, PelUI::UIBehaviour> {
 public:
  void OnUIShow(const PelUI::UIArgs& args) override;
};

}  // namespace bombclear
