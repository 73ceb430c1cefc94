#pragma once

#include "engine/core/Component.h"

namespace PelPlugin {

// On Android, a release of the back key asks the plug-in to quit (it may confirm first). Nothing
// attaches it in code: it acts where a scene carries it. Elsewhere it does nothing, since the
// desktop's Escape is the game's own back key.
class NativeBackPress final : public engine::ComponentOf<NativeBackPress> {
 public:
  static void Register();

 protected:
  void Update() override;
};

}  // namespace PelPlugin
