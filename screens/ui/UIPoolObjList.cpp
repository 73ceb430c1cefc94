#include "screens/ui/UIPoolObjList.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace PelUI {
namespace {

// The pool's message for a returned instance that other code destroyed; {0} is the template.
std::string DestroyedInPoolMessage(const std::string& templateName) {
  std::string text = "生成物体:{0}时出错，回收池中的一个实例为空，你是否手动的销毁了该物体";
  text.replace(text.find("{0}"), 3, templateName);
  return text;
}

}  // namespace

engine::GameObject* UIPoolObjList::Take(engine::GameObject& parent) {
  while (!_despawned.empty()) {
    engine::Ref<engine::GameObject> entry = _despawned.front();
    _despawned.pop_front();
    // One whose destruction is already queued counts as destroyed: it would vanish at the end of
    // this frame while shown.
    if (!entry || entry->destroyRequested()) {
      engine::Log::Error(DestroyedInPoolMessage(template_->name()));
      continue;
    }
    _spawned.push_back(entry);
    if (entry->parent() != &parent) entry->SetParent(&parent);
    return entry.get();
  }
  engine::GameObject* clone = engine::GameObject::Instantiate(*template_, &parent);
  _spawned.emplace_back(clone);
  return clone;
}

void UIPoolObjList::Return(engine::GameObject& instance, bool keep) {
  // Entries of instances destroyed while handed out go at the same time.
  std::erase_if(_spawned,
                [&](const engine::Ref<engine::GameObject>& e) { return !e || e.get() == &instance; });
  if (keep) _despawned.emplace_back(&instance);
}

}  // namespace PelUI
