#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "screens/ui/UIArgs.h"
#include "screens/ui/UIGroup.h"
#include "screens/ui/UIItem.h"
#include "screens/ui/UIPage.h"
#include "screens/ui/UIPool.h"

namespace PelUI {

// A pool that shows screens as a stack of pages. Cover starts a new page and hides the one below;
// Overlay lays a new group over the current page and leaves it visible; Back removes the top group;
// BackTo removes groups until a given one is on top. Every notification is delivered inside the
// operation that causes it. With CreateCanvasPerObject, the instances of the top page draw in page
// order, CanvasSortOffset apart, from the sorting order of the stack's own canvas.
class UIStack : public UIPool {
 public:
  bool CreateGroupObject = true;
  bool CreateCanvasPerObject = true;
  static constexpr int32_t CanvasSortOffset = 20;
  // The canvas on the stack's own object, read when it wakes.
  engine::Ref<engine::Canvas> ThisCanvas;

  // The pages, bottom first; the last is the one shown.
  const std::vector<UIPage>& Pages() const { return pages_; }

  // A new page with one group of `templates`; the page below is paused and hidden. Null, with
  // nothing changed, when one of the templates is missing.
  std::shared_ptr<UIGroup> Cover(const std::vector<engine::GameObject*>& templates, const UIArgs& args);
  // A new group on top of the current page (the first page on an empty stack); the group below is
  // paused and stays visible. Null, with nothing changed, when one of the templates is missing.
  std::shared_ptr<UIGroup> Overlay(const std::vector<engine::GameObject*>& templates, const UIArgs& args);
  // Removes the topmost group; on an empty stack logs "没有任何界面可以回退".
  void Back(bool destroy = true);
  // Removes groups until `group` is the topmost; a group that is not on the stack (or none)
  // removes everything. On an empty stack logs "fail".
  void BackTo(const std::shared_ptr<UIGroup>& group, bool destroy = true);
  // Re-sorts the instances of the top page.
  void UpdateCanvasOrder();
  // Spawns one instance of `templ` under `container` (if any) and wraps it.
  UIItem TemplateToUIItem(engine::GameObject* templ, engine::GameObject* container);

 protected:
  UIStack() = default;
  UIStack(const UIStack& other)
      : UIPool(other),
        CreateGroupObject(other.CreateGroupObject),
        CreateCanvasPerObject(other.CreateCanvasPerObject) {}

  void Awake() override;
  // Called after a group has been built, before it is sorted and shown.
  virtual void OnUIGroupCreated(UIGroup& /*group*/) {}

 private:
  std::shared_ptr<UIGroup> BuildGroup(const std::vector<engine::GameObject*>& templates);
  // Sends a removed group *leave*, returns its instances to the pool, drops its container.
  void RemoveGroup(UIGroup& group, bool destroy);
  // Shows every instance of the top page again and sends it *de-covered*.
  void UncoverTopPage();

  std::vector<UIPage> pages_;
};

}  // namespace PelUI
