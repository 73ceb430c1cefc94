/*
 * Edits a UTF-8 string through a caret that counts characters, converting to byte offsets only
 * where the string is cut. Typed text, deletions and the text setters all go through Set, which
 * applies the limit, clamps the caret, refreshes the label and then notifies. Editing starts in
 * ActivateInputField and ends in DeactivateInputField; both return early when there is nothing to
 * change, so selection, press, disable and Return can each call them without checking.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; a byte of another form starts a character.
bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// Byte offsets where each character of UTF-8 `s` starts, plus its end.
std::vector<size_t> CharacterStarts(const std::string& s) {
  // For "aé" (bytes 61 C3 A9) the result is {0, 1, 3}. The end entry lets a caret after the last
  // character be looked up like any other position, and gives an empty string the single entry 0.
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); ++i) {
    if (!IsContinuation(static_cast<unsigned char>(s[i]))) starts.push_back(i);
  }
  starts.push_back(s.size());
  return starts;
}

int CharacterCount(const std::string& s) {
  return static_cast<int>(CharacterStarts(s).size()) - 1;
}

// The first `count` characters of `s`.
std::string FirstCharacters(const std::string& s, int count) {
  const std::vector<size_t> starts = CharacterStarts(s);
  if (count >= static_cast<int>(starts.size()) - 1) return s;
  return s.substr(0, starts[static_cast<size_t>(std::max(count, 0))]);
}

}  // namespace

// focused_ and caret_ are left out on purpose and take their defaults. A new field has to be added
// to this list, or copies will lose it.
InputField::InputField(const InputField& other)
    : ComponentOf(other),
      text_(other.text_),
      characterLimit_(other.characterLimit_),
      contentType_(other.contentType_),
      asteriskChar_(other.asteriskChar_),
      textComponent_(other.textComponent_),
      placeholder_(other.placeholder_),
      onValueChanged_(other.onValueChanged_),
      onEndEdit_(other.onEndEdit_) {}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(limit, 0);
  // Passing the current text through Set cuts it to the new limit, and notifies only if something
  // was cut.
  Set(text_, true);
}

void InputField::SetContentType(ContentType type) {
  contentType_ = type;
  UpdateLabel();
}

void InputField::SetTextComponent(Text* text) {
  textComponent_ = text;
  UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  placeholder_ = placeholder;
  UpdateLabel();
}

void InputField::SetCaretPosition(int position) {
  caret_ = std::clamp(position, 0, CharacterCount(text_));
}

void InputField::Set(const std::string& text, bool sendCallback) {
  const std::string limited = characterLimit_ > 0 ? FirstCharacters(text, characterLimit_) : text;
  // Compared after cutting, so typing past the limit neither refreshes nor notifies.
  if (limited == text_) return;
  text_ = limited;
  // Needs the new text_ in place, as the clamp counts its characters. During editing the caret
  // keeps its index where possible; otherwise it goes to the end.
  SetCaretPosition(focused_ ? caret_ : CharacterCount(text_));
  UpdateLabel();
  if (sendCallback) onValueChanged_.Invoke(text_);
}

std::string InputField::DisplayedText() const {
  if (contentType_ == ContentType::Password) {
    return std::string(static_cast<size_t>(CharacterCount(text_)), asteriskChar_);
  }
  return text_;
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent_.get()) label->SetText(DisplayedText());
  if (Graphic* placeholder = placeholder_.get()) placeholder->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  // The focused_ test keeps a second activation from throwing the caret back to the end in the
  // middle of an edit.
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  caret_ = CharacterCount(text_);
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the callback, so a handler that leads back here does not fire onEndEdit a
  // second time.
  focused_ = false;
  onEndEdit_.Invoke(text_);
}

void InputField::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(&gameObject());
  // Returns at once if selecting already activated the field through OnSelect; without a current
  // event system, this call starts the edit.
  ActivateInputField();
}

void InputField::OnSelect() {
  ActivateInputField();
}

void InputField::OnDeselect() {
  DeactivateInputField();
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateLabel();
}

void InputField::OnDisable() {
  if (EventSystem* events = EventSystem::current();
      events != nullptr && events->currentSelectedGameObject() == &gameObject()) {
    events->SetSelectedGameObject(nullptr);
  }
  DeactivateInputField();
  Selectable::OnDisable();
}

// The copy constructor took the source's references as they were; here each goes through the clone
// map. A new reference or event field must be added here too.
void InputField::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  textComponent_ = Remap(textComponent_, map);
  placeholder_ = Remap(placeholder_, map);
  onValueChanged_.RemapReferences(map);
  onEndEdit_.RemapReferences(map);
}

void InputField::Insert(const std::string& typed) {
  // Line breaks and other control characters have no place in a single line.
  std::string clean;
  // Bytes of 0x80 and above pass, thanks to the unsigned cast, so multi-byte characters arrive
  // whole.
  for (char c : typed) {
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
  }
  if (clean.empty()) return;
  // With a limit of 10 and 8 characters present, typing 5 more inserts the first 2. Without a
  // limit the room is the whole input.
  const int room = characterLimit_ > 0 ? characterLimit_ - CharacterCount(text_) : CharacterCount(clean);
  if (room <= 0) return;
  clean = FirstCharacters(clean, room);
  const std::vector<size_t> starts = CharacterStarts(text_);
  std::string next = text_;
  next.insert(starts[static_cast<size_t>(caret_)], clean);
  // Counted after trimming, in characters; Set itself does not move the caret past the insertion.
  const int caret = caret_ + CharacterCount(clean);
  Set(next, true);
  caret_ = caret;
}

void InputField::Update() {
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  if (!Input::inputString().empty()) Insert(Input::inputString());
  // The editing keys repeat while held; Return ends the edit once.
  if (Input::GetKeyRepeat(Key::Backspace) && caret_ > 0) {
    // With "aé" and the caret at 2, the offsets {0, 1, 3} make this erase 2 bytes from byte 1, a
    // whole character.
    const std::vector<size_t> starts = CharacterStarts(text_);
    std::string next = text_;
    next.erase(starts[static_cast<size_t>(caret_ - 1)],
               starts[static_cast<size_t>(caret_)] - starts[static_cast<size_t>(caret_ - 1)]);
    const int caret = caret_ - 1;
    Set(next, true);
    caret_ = caret;
  }
  if (Input::GetKeyRepeat(Key::Delete) && caret_ < CharacterCount(text_)) {
    const std::vector<size_t> starts = CharacterStarts(text_);
    std::string next = text_;
    next.erase(starts[static_cast<size_t>(caret_)],
               starts[static_cast<size_t>(caret_ + 1)] - starts[static_cast<size_t>(caret_)]);
    Set(next, true);
  }
  if (Input::GetKeyRepeat(Key::Left)) SetCaretPosition(caret_ - 1);
  if (Input::GetKeyRepeat(Key::Right)) SetCaretPosition(caret_ + 1);
  if (Input::GetKeyDown(Key::Return)) {
    if (EventSystem* events = EventSystem::current();
        events != nullptr && events->currentSelectedGameObject() == &gameObject()) {
      events->SetSelectedGameObject(nullptr);  // deselecting ends the edit
    }
    // Ends the edit also when the field was activated without being the selected object.
    DeactivateInputField();
  }
}

}  // namespace engine
