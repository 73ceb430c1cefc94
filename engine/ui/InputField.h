#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystemActions.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class Text;

// A single line of text the player types into. A press selects it and starts editing; while it is
// selected, the frame's typed text (Input::inputString) goes in at the caret, Backspace and Delete
// remove a character before or after it, Left and Right move it, Return ends editing, as does
// selecting anything else. characterLimit (when above 0) caps the length in characters. A password
// field shows one '*' per character. The placeholder shows while the text is empty.
class InputField : public ComponentOf<InputField, Selectable>,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class ContentType { Standard, Password };

  InputField() = default;
  // A copy is not being edited.
  InputField(const InputField& other);

  const std::string& text() const { return text_; }
  // Cut to the limit; tells onValueChanged when it changed.
  void SetText(const std::string& text) { Set(text, true); }
  void SetTextWithoutNotify(const std::string& text) { Set(text, false); }
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  ContentType contentType() const { return contentType_; }
  void SetContentType(ContentType type);
  char asteriskChar() const { return asteriskChar_; }

  Text* textComponent() const { return textComponent_.get(); }
  void SetTextComponent(Text* text);
  Graphic* placeholder() const { return placeholder_.get(); }
  void SetPlaceholder(Graphic* placeholder);

  UIEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
  UIEvent<const std::string&>& onEndEdit() { return onEndEdit_; }

  bool isFocused() const { return focused_; }
  // The caret as a character index into the text (0 = before the first).
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int position);
  void ActivateInputField();
  void DeactivateInputField();
  // What the text component shows: the text, or its mask.
  std::string DisplayedText() const;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void Set(const std::string& text, bool sendCallback);
  void UpdateLabel();
  void Insert(const std::string& typed);

  std::string text_;
  int characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  char asteriskChar_ = '*';
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  UIEvent<const std::string&> onValueChanged_;
  UIEvent<const std::string&> onEndEdit_;
  bool focused_ = false;
  int caret_ = 0;
};

}  // namespace engine
