#pragma once

#include <deque>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace bombclear {

// Keeps the cell widgets that are not on the board, so that a change of board size hands widgets
// back and forth instead of destroying and creating them. First in, first out; never destroys one.
class GridPool : public engine::ComponentOf<GridPool> {
 public:
  static GridPool* instance;
  static inline const char* kTemplatePath = "Widget/Item";

  engine::Ref<engine::Transform> m_transform;
  engine::GameObject* cellTemplate = nullptr;  // owned by the resources, which keep it for the run
  std::deque<engine::GameObject*> poolGrid;    // idle widgets, oldest first; children of the pool

  engine::GameObject* GetObject();
  engine::GameObject* GetObj();
  void RecycleObj(engine::GameObject* widget);
  void InitPool();

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace bombclear
