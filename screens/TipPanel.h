#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Text.h"
#include "screens/ui/SingleUiBehaviour.h"
#include "screens/ui/UIGroup.h"

namespace bombclear {

// A short message on the tip stack (a locked level, the quit prompt): shown for two seconds, then
// shrunk away in a tenth of a second, after which the caller's callback runs. Each tip covers a
// tip still showing with a page of its own; a finished one on top is released by the next tip.
class TipPanel : public PelUI::SingleUiBehaviour<TipPanel> {
 public:
  static inline std::shared_ptr<PelUI::UIGroup> uiGroup;

  engine::Ref<engine::Transform> bg;  // what is scaled
  engine::Ref<engine::Text> tipText;
  engine::SequencePtr se;  // the hold-and-shrink animation

  // Covers the tip stack with "UI/TipPanel" showing `text`; `callback` (may be empty) runs when the
  // panel has shrunk away, 2.1 seconds later. Without a tip stack or template nothing is shown and
  // the callback never runs.
  static void Show(const std::string& text, std::function<void()> callback);

  static void Register();

 protected:
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace bombclear
