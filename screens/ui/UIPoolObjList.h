#pragma once

#include <deque>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace PelUI {

// The instances of one template: those handed out, and those returned and waiting for reuse,
// oldest first. The references are weak: an instance destroyed by other code reads empty.
class UIPoolObjList {
 public:
  explicit UIPoolObjList(engine::GameObject& templ) : template_(&templ) {}

  // An instance under `parent`: the oldest returned one that is still alive, else a new clone of
  // the template (keeping the template's local placement). Returned instances destroyed meanwhile
  // are dropped with an error logged.
  engine::GameObject* Take(engine::GameObject& parent);
  // Moves a handed-out instance back: into `_despawned` when `keep`, else it is only forgotten.
  void Return(engine::GameObject& instance, bool keep);

  engine::GameObject& Template() const { return *template_; }

  std::deque<engine::Ref<engine::GameObject>> _spawned;
  std::deque<engine::Ref<engine::GameObject>> _despawned;

 private:
  engine::GameObject* template_;
};

}  // namespace PelUI
