/*
 * Hands out idle cell widgets oldest first and clones the template once none is left. Awake loads
 * that template, so it has to run before the first request. A recycled widget comes back inactive
 * and still parented to the pool; the caller reparents and activates it.
 */
#include "board/GridPool.h"

#include "engine/core/Log.h"
#include "foundation/update/UResources.h"

namespace bombclear {

GridPool* GridPool::instance = nullptr;

void GridPool::Awake() {
  instance = this;
  m_transform = &transform();
  poolGrid.clear();
  InitPool();
}

void GridPool::OnDestroy() {
  // A newer pool may hold the slot by now and must keep it.
  if (instance == this) instance = nullptr;
}

void GridPool::InitPool() {
  cellTemplate = PelPlugin::Update::UResources::Load<engine::GameObject>(kTemplatePath);
}

engine::GameObject* GridPool::GetObject() {
  if (cellTemplate != nullptr) cellTemplate->SetName("Item");
  return GetObj();
}

engine::GameObject* GridPool::GetObj() {
  if (!poolGrid.empty()) {
    engine::GameObject* widget = poolGrid.front();
    poolGrid.pop_front();
    return widget;
  }
  if (cellTemplate == nullptr) {
    engine::Log::Error("GridPool: the cell template \"", kTemplatePath, "\" is missing");
    return nullptr;
  }
  return engine::GameObject::Instantiate(*cellTemplate);
}

void GridPool::RecycleObj(engine::GameObject* widget) {
  if (widget == nullptr) return;
  widget->SetParent(&gameObject());
  widget->SetActive(false);
  poolGrid.push_back(widget);
}

}  // namespace bombclear
