// The interactive UI types as templates name them. References name objects of the same template
// by path; widget events bind to registered UI actions:
//   "onClick": [{"target": "Panel/Board", "component": "GameBoard", "method": "Flag"}]
#include "engine/assets/InteractiveComponents.h"

#include "engine/assets/AtlasLoader.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "foundation/json/Json.h"

namespace engine {
namespace {

using PelPlugin::Data::Json::JTokenRef;

// The index of the matching name becomes the enumerator, so the arrays passed in must follow the
// order of the enumeration from 0. An absent key returns the default without a message; a name
// that isn't listed is logged first.
template <typename E, size_t N>
E Named(TemplateFields& f, const char* key, const char* const (&names)[N], E def) {
  if (!f.Has(key)) return def;
  const std::string value = f.String(key);
  for (size_t i = 0; i < N; ++i) {
    if (value == names[i]) return static_cast<E>(i);
  }
  Log::Error("template ", f.templatePath(), ": ", key, " \"", value, "\" is none of its names");
  return def;
}

// Gives an empty string when the token is null, isn't an object or lacks the key, so Calls can
// report a malformed binding and go on with the next.
std::string Member(const JTokenRef& token, const char* key) {
  if (!token || !token->GetObject() || !token->AsObject()->ContainsKey(key)) return {};
  return token[key]->OptString();
}

// A component of type T on the object at the reference `key`, bound once the tree exists.
template <typename T, typename Bind>
void ComponentReference(TemplateFields& f, const char* key, Bind bind) {
  // The binder runs later, when the TemplateFields may be gone, so path and file name are copied
  // for its message. The key is captured as a bare pointer and must outlive the binder, as the
  // string literals passed here do.
  const std::string path = f.String(key);
  const std::string file = f.templatePath();
  f.Reference(key, [bind, path, file, key](GameObject* o) {
    T* component = o->GetComponent<T>();
    // The object was found but lacks the wanted component. The error names the template, key and
    // path, and bind isn't called, so the widget keeps what it had.
    if (component == nullptr) {
      Log::Error("template ", file, ": ", key, " \"", path, "\" has no such component");
      return;
    }
    bind(component);
  });
}

// The bindings of a widget event: an array of {"target", "component", "method"}.
template <typename Event>
void Calls(TemplateFields& f, const char* key, Event& event) {
  if (!f.Has(key)) return;
  // Taken from the raw token because the bindings are objects in an array, which the typed getters
  // don't read.
  const JTokenRef list = f.raw()[key];
  for (int32_t i = 0; i < list->Count(); ++i) {
    const JTokenRef call = list[i];
    std::string target = Member(call, "target"), component = Member(call, "component"),
                method = Member(call, "method");
    // Skips only this binding; the others in the array are still bound. An empty target isn't
    // refused here and is queued as an empty path.
    if (component.empty() || method.empty()) {
      Log::Error("template ", f.templatePath(), ": ", key, " binding ", i, " names no component and method");
      continue;
    }
    // Only reported: the binding is queued all the same, as the event stores the component and
    // method by name.
    if (!UIActions::Has(component, method)) {
      Log::Error("template ", f.templatePath(), ": ", key, " binds ", component, ".", method,
                 ", which is no UI action");
    }
    // Queued directly because Reference would read the path from a string field, while here it
    // sits inside an array element. For the example at the top this adds the path "Panel/Board"
    // under "onClick", and once that object is found the event gets it with "GameBoard" and
    // "Flag". The event is captured by reference, so the widget that owns it must still exist
    // then.
    f.pending().push_back({target, key, [&event, component, method](GameObject* o) {
                             event.AddPersistentCall({o, component, method});
                           }});
  }
}

// Null stands both for a field left out and for a sprite not found; only the second is logged.
SpritePtr SpriteField(TemplateFields& f, const char* key) {
  if (!f.Has(key)) return nullptr;
  const std::string name = f.String(key);
  SpritePtr sprite = AtlasLoader::FindSprite(name);
  if (sprite == nullptr) Log::Error("template ", f.templatePath(), ": no sprite \"", name, "\"");
  return sprite;
}

// The fields common to Button, Toggle, Slider, Dropdown and InputField; their readers call this
// before reading their own.
void ReadSelectable(Selectable& s, TemplateFields& f) {
  s.SetInteractable(f.Bool("interactable", s.interactable()));
  constexpr const char* kTransitions[] = {"None", "ColorTint", "SpriteSwap"};
  s.SetTransition(Named(f, "transition", kTransitions, s.transition()));
  // Works on a copy and sets it back in one call. Colours the template doesn't give keep the
  // widget's present values.
  ColorBlock colors = s.colors();
  colors.normalColor = f.Colour("normalColor", colors.normalColor);
  colors.highlightedColor = f.Colour("highlightedColor", colors.highlightedColor);
  colors.pressedColor = f.Colour("pressedColor", colors.pressedColor);
  colors.disabledColor = f.Colour("disabledColor", colors.disabledColor);
  colors.colorMultiplier = f.Float("colorMultiplier", colors.colorMultiplier);
  s.SetColors(colors);
  // Starts from an empty state, unlike the colours: a sprite the template leaves out becomes null
  // instead of keeping the one the widget had.
  SpriteState sprites;
  sprites.highlightedSprite = SpriteField(f, "highlightedSprite");
  sprites.pressedSprite = SpriteField(f, "pressedSprite");
  sprites.disabledSprite = SpriteField(f, "disabledSprite");
  s.SetSpriteState(sprites);
  ComponentReference<Graphic>(f, "targetGraphic", [&s](Graphic* g) { s.SetTargetGraphic(g); });
}

// RegisterInteractiveComponents casts the index to EventTriggerType, so the order must be that of
// the enumeration. For example, index 4 is "pointerClick".
constexpr const char* kTriggerKeys[] = {
    "pointerEnter", "pointerExit", "pointerDown", "pointerUp", "pointerClick", "initializePotentialDrag",
    "beginDrag",    "drag",        "endDrag",     "scroll"};
// Stops the build when a trigger type is added without its key. It compares counts only, so a
// changed order goes unnoticed here.
static_assert(std::size(kTriggerKeys) == EventTrigger::kTypeCount);

}  // namespace

void RegisterInteractiveComponents() {
  // Has no fields to read, so it is registered without a reader.
  ComponentRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
  ComponentRegistry::Register<EventSystem>("EventSystem", [](EventSystem& events, TemplateFields& f) {
    events.SetPixelDragThreshold(f.Int("pixelDragThreshold", events.pixelDragThreshold()));
  });
  ComponentRegistry::Register<EventTrigger>("EventTrigger", [](EventTrigger& trigger, TemplateFields& f) {
    // Tries each trigger type; Calls returns at once for the keys a template doesn't have.
    for (size_t i = 0; i < EventTrigger::kTypeCount; ++i) {
      Calls(f, kTriggerKeys[i], trigger.trigger(static_cast<EventTriggerType>(i)));
    }
  });
  ComponentRegistry::Register<Button>("Button", [](Button& button, TemplateFields& f) {
    ReadSelectable(button, f);
    Calls(f, "onClick", button.onClick());
  });
  ComponentRegistry::Register<ToggleGroup>("ToggleGroup", [](ToggleGroup& group, TemplateFields& f) {
    group.SetAllowSwitchOff(f.Bool("allowSwitchOff", group.allowSwitchOff()));
  });
  ComponentRegistry::Register<Toggle>("Toggle", [](Toggle& toggle, TemplateFields& f) {
    ReadSelectable(toggle, f);
    // Set without notification, so loading a template doesn't act like a player's click. The
    // graphic and the group are bound later, when this state is already in place.
    toggle.SetIsOnWithoutNotify(f.Bool("isOn", toggle.isOn()));
    ComponentReference<Graphic>(f, "graphic", [&toggle](Graphic* g) { toggle.SetGraphic(g); });
    ComponentReference<ToggleGroup>(f, "group", [&toggle](ToggleGroup* g) { toggle.SetGroup(g); });
    Calls(f, "onValueChanged", toggle.onValueChanged());
  });
  ComponentRegistry::Register<Slider>("Slider", [](Slider& slider, TemplateFields& f) {
    ReadSelectable(slider, f);
    constexpr const char* kDirections[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
    // Direction, range and whole-number mode go in before the value, so the value meets the
    // template's limits and not the initial ones. With "maxValue" 10 and "value" 7, setting the
    // value first would put 7 against whatever maximum the slider started with.
    slider.SetDirection(Named(f, "direction", kDirections, slider.direction()));
    slider.SetMinValue(f.Float("minValue", slider.minValue()));
    slider.SetMaxValue(f.Float("maxValue", slider.maxValue()));
    slider.SetWholeNumbers(f.Bool("wholeNumbers", slider.wholeNumbers()));
    slider.SetValueWithoutNotify(f.Float("value", slider.value()));
    // The slider wants the transform, which is taken from the object directly, so no component
    // lookup that could fail is needed, unlike in ComponentReference.
    f.Reference("fillRect", [&slider](GameObject* o) { slider.SetFillRect(&o->transform()); });
    f.Reference("handleRect", [&slider](GameObject* o) { slider.SetHandleRect(&o->transform()); });
    Calls(f, "onValueChanged", slider.onValueChanged());
  });
  ComponentRegistry::Register<Dropdown>("Dropdown", [](Dropdown& dropdown, TemplateFields& f) {
    ReadSelectable(dropdown, f);
    // The options come before the value, which is an index into them; in the other order it would
    // be set while the template's options were still missing.
    dropdown.AddOptions(f.Strings("options"));
    dropdown.SetValueWithoutNotify(f.Int("value", dropdown.value()));
    // This "template" is an object within the loaded template, bound as the object itself; the
    // caption and item texts are looked up as Text components.
    f.Reference("template", [&dropdown](GameObject* o) { dropdown.SetTemplate(o); });
    ComponentReference<Text>(f, "captionText", [&dropdown](Text* t) { dropdown.SetCaptionText(t); });
    ComponentReference<Text>(f, "itemText", [&dropdown](Text* t) { dropdown.SetItemText(t); });
    Calls(f, "onValueChanged", dropdown.onValueChanged());
  });
  ComponentRegistry::Register<ScrollRect>("ScrollRect", [](ScrollRect& scroll, TemplateFields& f) {
    scroll.SetHorizontal(f.Bool("horizontal", scroll.horizontal()));
    scroll.SetVertical(f.Bool("vertical", scroll.vertical()));
    // In the order of the movement type's values, as Named casts the index.
    constexpr const char* kMovement[] = {"Unrestricted", "Elastic", "Clamped"};
    scroll.SetMovementType(Named(f, "movementType", kMovement, scroll.movementType()));
    scroll.SetElasticity(f.Float("elasticity", scroll.elasticity()));
    scroll.SetInertia(f.Bool("inertia", scroll.inertia()));
    scroll.SetDecelerationRate(f.Float("decelerationRate", scroll.decelerationRate()));
    scroll.SetScrollSensitivity(f.Float("scrollSensitivity", scroll.scrollSensitivity()));
    // Content and viewport are bound after the settings above, once the tree exists, so none of
    // those setters can count on them.
    f.Reference("content", [&scroll](GameObject* o) { scroll.SetContent(&o->transform()); });
    f.Reference("viewport", [&scroll](GameObject* o) { scroll.SetViewport(&o->transform()); });
    Calls(f, "onValueChanged", scroll.onValueChanged());
  });
  ComponentRegistry::Register<InputField>("InputField", [](InputField& field, TemplateFields& f) {
    ReadSelectable(field, f);
    constexpr const char* kTypes[] = {"Standard", "Password"};
    // Content type and character limit are set before the text, so the text from the template goes
    // in with both already in force.
    field.SetContentType(Named(f, "contentType", kTypes, field.contentType()));
    field.SetCharacterLimit(f.Int("characterLimit", field.characterLimit()));
    field.SetTextWithoutNotify(f.String("text", field.text()));
    // The text above is set while the field has no text component from the template yet; the
    // component and the placeholder arrive when the references are resolved.
    ComponentReference<Text>(f, "textComponent", [&field](Text* t) { field.SetTextComponent(t); });
    ComponentReference<Graphic>(f, "placeholder", [&field](Graphic* g) { field.SetPlaceholder(g); });
    Calls(f, "onValueChanged", field.onValueChanged());
    Calls(f, "onEndEdit", field.onEndEdit());
  });
}

}  // namespace engine
