#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

// The open list draws above everything else; its blocker just below it.
constexpr int kListSortingOrder = 30000;

// The names from `root` down to `object` ("Label", "Body/Label"); empty when it is not below root.
bool PathBelow(const GameObject* root, const GameObject* object, std::string& path) {
  std::vector<const GameObject*> chain;
  for (const GameObject* o = object; o != nullptr && o != root; o = o->parent()) chain.push_back(o);
  if (chain.empty() || chain.back()->parent() != root) return false;
  path.clear();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->name();
  }
  return true;
}

// What the blocker is: a target for the pointer only. A button there would be a widget Tab goes to,
// the first one (it covers the screen), with the focus mark round the whole window.
class ListBlocker : public ComponentOf<ListBlocker>, public IPointerClickHandler {
 public:
  std::function<void()> onClick;
  void OnPointerClick(PointerEventData&) override {
    if (onClick) onClick();
  }
};

void OwnCanvas(GameObject& object, int order) {
  auto* canvas = object.GetComponent<Canvas>();
  if (canvas == nullptr) canvas = object.AddComponent<Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(order);
  if (object.GetComponent<GraphicRaycaster>() == nullptr) object.AddComponent<GraphicRaycaster>();
}

}  // namespace

Dropdown::Dropdown(const Dropdown& other)
    : ComponentOf(other),
      options_(other.options_),
      value_(other.value_),
      template_(other.template_),
      captionText_(other.captionText_),
      itemText_(other.itemText_),
      onValueChanged_(other.onValueChanged_) {}

void Dropdown::SetOptions(std::vector<OptionData> options) {
  options_ = std::move(options);
  Set(value_, false);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options_.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::SetCaptionText(Text* caption) {
  captionText_ = caption;
  RefreshShownValue();
}

void Dropdown::Set(int value, bool sendCallback) {
  const int last = std::max(0, static_cast<int>(options_.size()) - 1);
  const int v = std::clamp(value, 0, last);
  if (v == value_) return;
  value_ = v;
  RefreshShownValue();
  if (sendCallback) onValueChanged_.Invoke(v);
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText_.get()) {
    caption->SetText(options_.empty() ? std::string() : options_[static_cast<size_t>(value_)].text);
  }
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  Show();
}

void Dropdown::OnEnable() {
  Selectable::OnEnable();
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

void Dropdown::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  template_ = Remap(template_, map);
  captionText_ = Remap(captionText_, map);
  itemText_ = Remap(itemText_, map);
  onValueChanged_.RemapReferences(map);
}

void Dropdown::Show() {
  GameObject* tmpl = template_.get();
  if (IsExpanded() || !IsInteractable() || tmpl == nullptr || tmpl->parent() == nullptr) return;
  Canvas* canvas = nullptr;
  for (GameObject* o = &gameObject(); o != nullptr && canvas == nullptr; o = o->parent())
    canvas = o->GetComponent<Canvas>();
  if (canvas == nullptr) return;
  GameObject& screen = canvas->rootCanvas()->gameObject();

  // The list: a copy of the template in its place, with the item repeated once per option.
  GameObject* list = GameObject::Instantiate(*tmpl, tmpl->parent());
  list->SetName("Dropdown List");
  auto* itemToggle = list->GetComponentInChildren<Toggle>();
  if (itemToggle == nullptr) {
    GameObject::DestroyImmediate(list);
    return;
  }
  GameObject& itemTemplate = itemToggle->gameObject();
  // Where the label sits in the item, to find it again in each copy.
  std::string labelPath;
  const Toggle* templateToggle = tmpl->GetComponentInChildren<Toggle>();
  const bool hasLabel = itemText_ && templateToggle != nullptr &&
                        PathBelow(&templateToggle->gameObject(), &itemText_->gameObject(), labelPath);
  GameObject* content = itemTemplate.parent();
  const Vector2 firstPosition = itemTemplate.transform().anchoredPosition();
  const float itemHeight = itemTemplate.transform().rect().height;
  const float padding = content->transform().rect().height - itemHeight;
  itemTemplate.SetActive(false);
  OwnCanvas(*list, kListSortingOrder);
  list->SetActive(true);

  for (size_t i = 0; i < options_.size(); ++i) {
    GameObject* item = GameObject::Instantiate(itemTemplate, content);
    item->SetName("Item " + std::to_string(i) + ": " + options_[i].text);
    item->transform().SetAnchoredPosition(firstPosition - Vector2{0, itemHeight * static_cast<float>(i)});
    item->SetActive(true);
    GameObject* labelObject = hasLabel ? item->Find(labelPath) : nullptr;
    Text* label =
        labelObject != nullptr ? labelObject->GetComponent<Text>() : item->GetComponentInChildren<Text>();
    if (label != nullptr) label->SetText(options_[i].text);
    auto* toggle = item->GetComponent<Toggle>();
    toggle->SetIsOn(value_ == static_cast<int>(i));
    const int index = static_cast<int>(i);
    toggle->onValueChanged().AddListener([this, index, toggle](bool) { OnSelectItem(index, *toggle); });
  }
  content->transform().SetSizeWithCurrentAnchors(1,
                                                 padding + itemHeight * static_cast<float>(options_.size()));

  // The blocker: a clear full-screen target just under the list that closes it when pressed.
  GameObject* blocker = GameObject::Create("Blocker", &screen);
  blocker->transform().SetAnchors({0, 0}, {1, 1});
  blocker->transform().SetSizeDelta({0, 0});
  OwnCanvas(*blocker, kListSortingOrder - 1);
  blocker->AddComponent<Image>()->SetColor({0, 0, 0, 0});
  blocker->AddComponent<ListBlocker>()->onClick = [this] { Hide(); };

  list_ = list;
  blocker_ = blocker;
}

void Dropdown::Hide() {
  // Destroyed at the end of the frame, hidden at once so that nothing in them takes more events.
  for (Ref<GameObject>* part : {&list_, &blocker_}) {
    if (GameObject* o = part->get()) {
      o->SetActive(false);
      GameObject::Destroy(o);
    }
    part->reset();
  }
}

void Dropdown::OnSelectItem(int index, Toggle& toggle) {
  if (!toggle.isOn()) toggle.SetIsOnWithoutNotify(true);  // a chosen item stays chosen
  Set(index, true);
  Hide();
}

}  // namespace engine
