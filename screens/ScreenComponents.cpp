#include "screens/ScreenComponents.h"

#include <functional>

#include "engine/assets/ComponentRegistry.h"
#include "screens/ModMenu.h"
#include "screens/ModTip.h"

namespace bombclear {
namespace {

using engine::ComponentRegistry;
using engine::TemplateFields;

// The stack's scene settings; the sorting offset is fixed and not read.
template <typename Stack>
std::function<void(Stack&, TemplateFields&)> StackReader() {
  return [](Stack& stack, TemplateFields& f) {
    stack.CreateGroupObject = f.Bool("CreateGroupObject", stack.CreateGroupObject);
    stack.CreateCanvasPerObject = f.Bool("CreateCanvasPerObject", stack.CreateCanvasPerObject);
  };
}

}  // namespace

void RegisterScreenComponents() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  ComponentRegistry::Register<ModMenu>("ModMenu", StackReader<ModMenu>());
  ComponentRegistry::Register<ModTip>("ModTip", StackReader<ModTip>());
}

}  // namespace bombclear
