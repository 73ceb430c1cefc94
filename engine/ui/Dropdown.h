#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystemActions.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;
class Toggle;

// A choice among options. A click opens a list built from the template (an inactive child that
// holds an item: the first object with a Toggle in it, whose label is itemText); the list draws
// above everything, on its own canvas, and a transparent blocker under it covers the rest of the
// screen. Choosing an item sets the value and closes the list; a press anywhere outside closes it
// unchanged. The caption shows the chosen option's text.
class Dropdown : public ComponentOf<Dropdown, Selectable>, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    SpritePtr image;
  };

  Dropdown() = default;
  // A copy has no open list.
  Dropdown(const Dropdown& other);

  const std::vector<OptionData>& options() const { return options_; }
  void SetOptions(std::vector<OptionData> options);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();

  int value() const { return value_; }
  // Clamped to the options; tells the listeners when it changed.
  void SetValue(int value) { Set(value, true); }
  void SetValueWithoutNotify(int value) { Set(value, false); }
  UIEvent<int>& onValueChanged() { return onValueChanged_; }

  GameObject* listTemplate() const { return template_.get(); }
  void SetTemplate(GameObject* listTemplate) { template_ = listTemplate; }
  Text* captionText() const { return captionText_.get(); }
  void SetCaptionText(Text* caption);
  Text* itemText() const { return itemText_.get(); }
  void SetItemText(Text* label) { itemText_ = label; }

  bool IsExpanded() const { return static_cast<bool>(list_); }
  void Show();
  void Hide();
  // Shows the chosen option's text in the caption.
  void RefreshShownValue();

  // The open list, null while closed.
  GameObject* list() const { return list_.get(); }

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void Set(int value, bool sendCallback);
  void OnSelectItem(int index, Toggle& toggle);

  std::vector<OptionData> options_;
  int value_ = 0;
  Ref<GameObject> template_;
  Ref<Text> captionText_;
  Ref<Text> itemText_;
  UIEvent<int> onValueChanged_;
  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
};

}  // namespace engine
