#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace bombclear {

// One entry of the difficulty list: the level it starts, which is also the unlock progress it
// needs, and its locked and open looks.
class DifficultyItem : public engine::ComponentOf<DifficultyItem> {
 public:
  int32_t unlockIndex = 0;
  engine::Ref<engine::GameObject> lockItem;
  engine::Ref<engine::GameObject> unLockItem;
  engine::Ref<engine::Button> clickBtn;  // its click is bound to OnClick in the template

  // Shows the open look exactly when the stored progress reaches unlockIndex.
  void ShowItem();
  // Starts the level, or explains the lock with a tip.
  void OnClick();

  // The type "DifficultyItem" for templates, and its OnClick for a button's binding.
  static void Register();

 protected:
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace bombclear
