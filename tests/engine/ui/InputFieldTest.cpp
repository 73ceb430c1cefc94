/*
 * Drives a single-line text field through simulated taps, typing and key presses, and checks its
 * text, caret, label and reports. A tap at (400, 150) lands in the field and gives it focus, which
 * has to come before typing. Each input helper ends with a Tick so that the field handles the
 * input before the test looks at it. The listeners added in SetUp collect changed values and
 * finished edits in two lists that tests compare as whole sequences.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "tests/engine/ui/EventFixture.h"

namespace engine::testing {
namespace {

class InputFieldTest : public EventFixture {
 protected:
  void SetUp() override {
    EventFixture::SetUp();
    GameObject* object = Box("Field", {100, 100, 600, 100});
    label = GameObject::Create("Text", object)->AddComponent<Text>();
    placeholder = GameObject::Create("Placeholder", object)->AddComponent<Text>();
    placeholder->SetText("name");
    field = object->AddComponent<InputField>();
    field->SetTextComponent(label);
    field->SetPlaceholder(placeholder);
    field->onValueChanged().AddListener([this](const std::string& t) { values.push_back(t); });
    field->onEndEdit().AddListener([this](const std::string& t) { ended.push_back(t); });
    // A second target away from the field, so that a press at (400, 650) hits something else and
    // ends the edit.
    Box("Elsewhere", {100, 600, 600, 100});
  }
  void Typed(const std::string& text) {
    Type(text);
    Tick();
  }
  // The type is written engine::Key because plain Key names the fixture's function here; in
  // Key::Left the lookup considers only types and namespaces, so it needs no prefix.
  void Pressed(engine::Key key) {
    Key(key, true);
    Key(key, false);
    Tick();
  }

  InputField* field = nullptr;
  Text* label = nullptr;
  Text* placeholder = nullptr;
  std::vector<std::string> values, ended;
};

TEST_F(InputFieldTest, TypingGoesInOnlyWhileSelected) {
  Typed("ignored");
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(placeholder->enabled());
  Tap({400, 150});
  EXPECT_TRUE(field->isFocused());
  Typed("ab");
  Typed("c\n");  // no line breaks in a single line
  EXPECT_EQ(field->text(), "abc");
  EXPECT_EQ(label->text(), "abc");
  EXPECT_FALSE(placeholder->enabled());
  // One report for each batch of typing, not for each character, and none for the text typed
  // before the field had focus.
  EXPECT_EQ(values, (std::vector<std::string>{"ab", "abc"}));
}

TEST_F(InputFieldTest, EditingKeysWorkOnWholeCharacters) {
  Tap({400, 150});
  Typed("a\xC3\xA9z");  // a, e acute, z
  // The caret goes from 3 to 2, between the accented letter and z. Positions count characters,
  // although the text is four bytes long.
  Pressed(Key::Left);
  Pressed(Key::Backspace);  // removes the two-byte character
  EXPECT_EQ(field->text(), "az");
  Typed("\xE4\xB8\xAD");  // a Chinese character, at the caret
  EXPECT_EQ(field->text(), "a\xE4\xB8\xADz");
  // Inserting moved the caret from 1 to 2, so Delete takes the z after it and leaves the caret
  // where it is.
  Pressed(Key::Delete);
  EXPECT_EQ(field->text(), "a\xE4\xB8\xAD");
  Pressed(Key::Right);
  Pressed(Key::Right);
  EXPECT_EQ(field->caretPosition(), 2) << "the caret stops at the end";
}

// The keyboard's auto-repeat of a held editing key edits again, one step per repeat.
TEST_F(InputFieldTest, HeldEditingKeysRepeat) {
  const auto held = [](engine::Key key, int repeats) {
    Key(key, true);
    // The first press already edits once, so a key held with n repeats makes n + 1 steps.
    Tick();
    for (int i = 0; i < repeats; ++i) {
      InputEvent again;
      again.type = InputEvent::Type::KeyDown;
      again.key = key;
      again.repeat = true;
      Input::Feed(again);
      Tick();
    }
    Key(key, false);
    Tick();
  };
  Tap({400, 150});
  Typed("abcdef");
  held(Key::Backspace, 2);
  EXPECT_EQ(field->text(), "abc");
  // Deleting three characters left the caret at 3; two steps left bring it to 1, from where Delete
  // takes b and then c.
  held(Key::Left, 1);
  EXPECT_EQ(field->caretPosition(), 1);
  held(Key::Delete, 1);
  EXPECT_EQ(field->text(), "a");
  held(Key::Right, 3);
  EXPECT_EQ(field->caretPosition(), 1) << "the caret stops at the end";
}

TEST_F(InputFieldTest, PasswordShowsOneMaskPerCharacter) {
  field->SetContentType(InputField::ContentType::Password);
  Tap({400, 150});
  Typed("p\xC3\xA9w");
  EXPECT_EQ(field->text(), "p\xC3\xA9w");
  EXPECT_EQ(label->text(), "***");
  field->SetContentType(InputField::ContentType::Standard);
  // The label changes without a Tick, so switching the content type refreshes it at once.
  EXPECT_EQ(label->text(), "p\xC3\xA9w");
}

TEST_F(InputFieldTest, CharacterLimitCapsTypedAndSetText) {
  field->SetCharacterLimit(4);
  Tap({400, 150});
  Typed("ab");
  // Two places are left, and the two accented letters fill them although they take four bytes; xyz
  // is dropped, while the part that fits is kept.
  Typed("\xC3\xA9\xC3\xA9xyz");
  EXPECT_EQ(field->text(), "ab\xC3\xA9\xC3\xA9");
  Typed("q");
  EXPECT_EQ(field->text(), "ab\xC3\xA9\xC3\xA9") << "full: nothing more goes in";
  field->SetText("0123456");
  EXPECT_EQ(field->text(), "0123");
}

TEST_F(InputFieldTest, EditEndsOnReturnOrOnAPressElsewhere) {
  Tap({400, 150});
  Typed("x");
  Pressed(Key::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"x"});
  Typed("y");
  EXPECT_EQ(field->text(), "x");

  Tap({400, 150});
  // Focusing again keeps the old text and types after it, so the second edit ends with "xy".
  Typed("y");
  Tap({400, 650});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"x", "xy"}));
}

}  // namespace
}  // namespace engine::testing
