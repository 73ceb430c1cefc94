#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "screens/ui/Singleton.h"

namespace bombclear {

// The toast: a short message of the client layer (a failed reward, a login error) faded in over
// 0.2 s, held 1.2 s and faded out over 0.6 s. One long-lived instance, spawned from the tip stack
// the first time; a new message during a fade restarts it with the new text.
class CommonTip : public PelUI::Singleton<CommonTip> {
 public:
  engine::Ref<engine::CanvasGroup> CanvasGroup;
  engine::Ref<engine::Text> Content;
  engine::SequencePtr se;  // the running fade, if any

  static void Show(const std::string& text);

  static void Register();

 protected:
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace bombclear
