/*
 * Keeps one process-wide table of callables keyed by component and method name, which Register
 * fills and Call searches anew each time.
 */
#include "engine/ui/EventSystemActions.h"

#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::map<std::pair<std::string, std::string>, UIActions::Action>& Actions() {
  // Built on first use, so static initialisers elsewhere can already register.
  static std::map<std::pair<std::string, std::string>, UIActions::Action> actions;
  return actions;
}

}  // namespace

void UIActions::Register(const std::string& component, const std::string& method, Action action) {
  // Registering the same pair again replaces the earlier action.
  Actions()[{component, method}] = std::move(action);
}

bool UIActions::Has(const std::string& component, const std::string& method) {
  return Actions().contains({component, method});
}

void UIActions::Call(GameObject* target, const std::string& component, const std::string& method) {
  if (target == nullptr) return;  // the bound object was destroyed
  auto it = Actions().find({component, method});
  if (it == Actions().end()) {
    Log::Error("no UI action ", component, ".", method);
    return;
  }
  // The copy stays valid if the action re-registers its own pair while running.
  const Action action = it->second;
  // For member-function registrations, a disabled component yields true: nothing runs and nothing
  // is logged.
  if (!action(*target))
    Log::Error("UI action ", component, ".", method, ": ", target->name(), " has no ", component);
}

}  // namespace engine
