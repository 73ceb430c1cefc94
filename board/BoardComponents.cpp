/*
 * Ties component names to the board's C++ types, so that a template naming one can be turned into
 * the component, with the manager's fields filled in from that template.
 */
#include "board/BoardComponents.h"

#include "board/BombClearManager.h"
#include "board/Element.h"
#include "board/GridPool.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace bombclear {

using engine::ComponentRegistry;
using engine::GameObject;
using engine::TemplateFields;

void RegisterBoardComponents() {
  ComponentRegistry::Register<Element>("Element");
  ComponentRegistry::Register<GridPool>("GridPool");
  ComponentRegistry::Register<BombClearManager>("BombClearManager", [](BombClearManager& board,
                                                                       TemplateFields& f) {
    // The cast checks nothing: the template's number must match a Cheat value.
    board.curCheat = static_cast<Cheat>(f.Int("curCheat", 0));
    // The callback holds the board by reference, so the board must stay in place until it has run.
    f.Reference("parent", [&board](GameObject* o) { board.parent = &o->transform(); });
    f.Reference("contentTransform", [&board](GameObject* o) { board.contentTransform = &o->transform(); });
    f.Reference("scrollView", [&board](GameObject* o) { board.scrollView = o; });
  });
}

}  // namespace bombclear
