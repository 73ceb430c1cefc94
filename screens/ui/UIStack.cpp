/*
 * Builds groups of screen instances from templates, keeps them in pages, and tells their
 * components when they are shown, paused, resumed or closed. Cover and Overlay pause what lies
 * below, then spawn, push, sort and lastly send the show calls; Back and BackTo undo this from the
 * top. Handlers run in the middle of these operations and may destroy instances or call the stack
 * again. Groups are therefore held by local shared pointers, and `pages_` is tested again after
 * handlers have run.
 */
#include "screens/ui/UIStack.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/GraphicRaycaster.h"

namespace PelUI {
namespace {

using Groups = std::vector<std::shared_ptr<UIGroup>>;

// Calls `notify` on every stack behaviour of the item that still exists, in component order.
template <typename Notify>
void EachBehaviour(const UIItem& item, Notify notify) {
  for (const UIStackBehaviourRef& ref : item.UiStackBehaviours) {
    if (IUIStackBehaviour* behaviour = ref.get()) notify(*behaviour);
  }
}

// The same for the items of a group whose instance is alive.
template <typename Notify>
void EachLiveItemBehaviour(const UIGroup& group, Notify notify) {
  for (const UIItem& item : group.Items) {
    if (item.alive()) EachBehaviour(item, notify);
  }
}

// *Been covered* and *de-covered* go to every item of every group of a page, bottom group first.
// (A destroyed instance's components no longer exist, so those are passed over all the same.)
void SendToPage(const Groups& groups, bool resume) {
  for (const auto& group : groups) {
    for (const UIItem& item : group->Items) {
      EachBehaviour(item,
                    [resume](IUIStackBehaviour& b) { resume ? b.OnUIResume(true) : b.OnUIPause(true); });
    }
  }
}

void SetPageActive(const Groups& groups, bool active) {
  for (const auto& group : groups) {
    for (const UIItem& item : group->Items) {
      if (engine::GameObject* instance = item.Instance.get()) instance->SetActive(active);
    }
  }
}

// *Enter*: item by item, every component is told OnUIShow and then, if it declares one, its
// OnUIShowArgs, before any component of the next item.
void SendEnter(const UIGroup& group, const UIArgs& args) {
  for (const UIItem& item : group.Items) {
    if (!item.alive()) continue;
    for (const UIStackBehaviourRef& ref : item.UiStackBehaviours) {
      IUIStackBehaviour* behaviour = ref.get();
      if (behaviour == nullptr) continue;
      behaviour->OnUIShow(args);
      // OnUIShow may destroy its own component, so the weak reference is read again before the raw
      // pointer is used a second time.
      if (ref.get() != nullptr && behaviour->DeclaresOnUIShowArgs()) {
        const std::string who = item.Instance ? item.Instance->name() : std::string("?");
        behaviour->CallOnUIShowArgs(args, who);
      }
    }
  }
}

// Runs before the stack is touched. Positions in the message count from 1, so a null second entry
// of three reads "template 2 of 3". An empty list passes and gives a group without items.
bool AllTemplatesPresent(const std::vector<engine::GameObject*>& templates, const char* operation) {
  for (size_t i = 0; i < templates.size(); ++i) {
    if (templates[i] == nullptr) {
      engine::Log::Error("UIStack ", operation, ": template ", i + 1, " of ", templates.size(),
                         " is missing; nothing is shown");
      return false;
    }
  }
  return true;
}

}  // namespace

void UIStack::Awake() {
  ThisCanvas = GetComponent<engine::Canvas>();
}

UIItem UIStack::TemplateToUIItem(engine::GameObject* templ, engine::GameObject* container) {
  UIItem item;
  item.Template = templ;
  engine::GameObject* instance = Spawn(templ);
  // The item then has a template but no instance or behaviours, so notifications, sorting and
  // Despawn all pass over it.
  if (instance == nullptr) return item;
  // The container lies exactly over the stack's object, so the local placement is kept as is.
  if (container != nullptr) instance->SetParent(container);
  // A reused instance may still have both components from an earlier showing, so each is added
  // only when absent.
  if (CreateCanvasPerObject) {
    engine::Canvas* canvas = instance->GetComponent<engine::Canvas>();
    if (canvas == nullptr) canvas = instance->AddComponent<engine::Canvas>();
    if (instance->GetComponent<engine::GraphicRaycaster>() == nullptr) {
      instance->AddComponent<engine::GraphicRaycaster>();
    }
    item.InstanceCanvas = canvas;
  }
  item.Instance = instance;
  for (const auto& component : instance->components()) {
    if (auto* behaviour = dynamic_cast<IUIStackBehaviour*>(component.get())) {
      item.UiStackBehaviours.push_back(UIStackBehaviourRef{component.get(), behaviour});
    }
  }
  return item;
}

std::shared_ptr<UIGroup> UIStack::BuildGroup(const std::vector<engine::GameObject*>& templates) {
  auto group = std::make_shared<UIGroup>();
  group->Stack = this;
  if (CreateGroupObject) {
    engine::GameObject* container = engine::GameObject::Create("Group", &gameObject());
    engine::RectTransform& rect = container->transform();
    // Anchors on the parent's opposite corners with zero size delta make the container as large as
    // the stack's rectangle.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta({0, 0});
    group->container = container;
  }
  for (engine::GameObject* templ : templates)
    group->Items.push_back(TemplateToUIItem(templ, group->container.get()));
  OnUIGroupCreated(*group);
  return group;
}

std::shared_ptr<UIGroup> UIStack::Cover(const std::vector<engine::GameObject*>& templates,
                                        const UIArgs& args) {
  if (!AllTemplatesPresent(templates, "Cover")) return nullptr;
  if (!pages_.empty()) {
    // Copied because a pause handler may change `pages_` during the loop. The pause goes out while
    // the instances are still active; hiding follows.
    const Groups below = pages_.back().Groups;
    SendToPage(below, /*resume=*/false);
    SetPageActive(below, false);
  }
  pages_.emplace_back();
  std::shared_ptr<UIGroup> group = BuildGroup(templates);
  if (pages_.empty()) pages_.emplace_back();  // a handler emptied the stack meanwhile
  pages_.back().Groups.push_back(group);
  UpdateCanvasOrder();
  // Sent last, so a show handler finds its group on the stack and sorted, and may even close it;
  // `group` keeps the items alive for the loop.
  SendEnter(*group, args);
  return group;
}

std::shared_ptr<UIGroup> UIStack::Overlay(const std::vector<engine::GameObject*>& templates,
                                          const UIArgs& args) {
  if (!AllTemplatesPresent(templates, "Overlay")) return nullptr;
  if (pages_.empty()) pages_.emplace_back();
  if (!pages_.back().Groups.empty()) {
    // Only the topmost group is paused. With A and B on the page, a new C pauses B; A had its
    // pause when B came.
    const std::shared_ptr<UIGroup> below = pages_.back().Groups.back();
    EachLiveItemBehaviour(*below, [](IUIStackBehaviour& b) { b.OnUIPause(false); });
  }
  std::shared_ptr<UIGroup> group = BuildGroup(templates);
  if (pages_.empty()) pages_.emplace_back();
  pages_.back().Groups.push_back(group);
  UpdateCanvasOrder();
  SendEnter(*group, args);
  return group;
}

// The caller has already taken the group off its page. Close goes out first, while the components
// still exist. The container goes last: with `destroy` false, Despawn has by then moved the
// instances under the stack's own object, so they don't go with it.
void UIStack::RemoveGroup(UIGroup& group, bool destroy) {
  EachLiveItemBehaviour(group, [](IUIStackBehaviour& b) { b.OnUIClose(); });
  for (const UIItem& item : group.Items) Despawn(item.Instance.get(), destroy);
  if (engine::GameObject* container = group.container.get()) engine::GameObject::Destroy(container);
}

void UIStack::UncoverTopPage() {
  const Groups groups = pages_.back().Groups;
  // The reverse of Cover: instances are activated first, so resume handlers run on active objects.
  // `pages_` must not be empty here.
  SetPageActive(groups, true);
  SendToPage(groups, /*resume=*/true);
}

void UIStack::Back(bool destroy) {
  if (pages_.empty()) {
    engine::Log::Error("没有任何界面可以回退");
    return;
  }
  if (!pages_.back().Groups.empty()) {
    const std::shared_ptr<UIGroup> group = pages_.back().Groups.back();
    // Popped before the close handlers run, so one that calls Back removes the next group and not
    // this one again.
    pages_.back().Groups.pop_back();
    RemoveGroup(*group, destroy);
  }
  if (pages_.empty()) return;
  if (!pages_.back().Groups.empty()) {
    const std::shared_ptr<UIGroup> below = pages_.back().Groups.back();
    EachLiveItemBehaviour(*below, [](IUIStackBehaviour& b) { b.OnUIResume(false); });
    UpdateCanvasOrder();
    return;
  }
  // The page has no groups left. With pages [A] and [B, C], one Back removes C and resumes B with
  // false; the next removes B, drops the page and shows A, resumed with true.
  pages_.pop_back();
  if (pages_.empty()) return;
  UncoverTopPage();
  UpdateCanvasOrder();
}

void UIStack::BackTo(const std::shared_ptr<UIGroup>& group, bool destroy) {
  if (pages_.empty()) {
    engine::Log::Error("fail");
    return;
  }
  // Pages passed on the way down are not shown. For pages [A, B], [C] and target A, C goes and its
  // page is dropped, setting `uncovered`; then B goes, setting `overlayRemoved`. A thus gets
  // OnUIResume(true) and then OnUIResume(false), one for each pause it had.
  bool uncovered = false;
  bool overlayRemoved = false;
  while (pages_.back().Groups.empty() || pages_.back().Groups.back() != group) {
    if (!pages_.back().Groups.empty()) {
      const std::shared_ptr<UIGroup> top = pages_.back().Groups.back();
      pages_.back().Groups.pop_back();
      RemoveGroup(*top, destroy);
      if (pages_.empty()) return;
    }
    if (!pages_.back().Groups.empty()) {
      overlayRemoved = true;
      continue;
    }
    pages_.pop_back();
    if (pages_.empty()) return;  // the target was not on the stack: everything is closed
    uncovered = true;
    // The flag concerns only the page now on top, so it starts again with each page.
    overlayRemoved = false;
  }
  if (uncovered) UncoverTopPage();
  if (overlayRemoved) EachLiveItemBehaviour(*group, [](IUIStackBehaviour& b) { b.OnUIResume(false); });
  UpdateCanvasOrder();
}

void UIStack::UpdateCanvasOrder() {
  if (!CreateCanvasPerObject || pages_.empty()) return;
  if (!ThisCanvas) ThisCanvas = GetComponent<engine::Canvas>();
  const engine::Canvas* base = ThisCanvas.get();
  const int layer = base != nullptr ? base->sortingLayer() : 0;
  const int order = base != nullptr ? base->sortingOrder() : 0;
  int i = 0;
  for (const auto& group : pages_.back().Groups) {
    for (const UIItem& item : group->Items) {
      const engine::GameObject* instance = item.Instance.get();
      engine::Canvas* canvas = item.InstanceCanvas.get();
      if (instance == nullptr || !instance->activeSelf() || canvas == nullptr) continue;
      canvas->SetOverrideSorting(true);
      canvas->SetSortingLayer(layer);
      // `i` runs on across groups and skips inactive or canvasless items. From a base order of
      // 100, a group of two and a group of one get 100, 120 and 140.
      canvas->SetSortingOrder(order + CanvasSortOffset * i);
      ++i;
    }
  }
}

}  // namespace PelUI
