// Typing into an input field: focus by click, text events, the character limit, the e-mail
// filter, the placeholder, Enter ending the edit.

#include <SDL_keycode.h>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

// Drives an input field by taps, text and key presses, and compares the stored text with what its
// Text child shows. The field has an Image to take the tap and two Text children, one for the
// entry and one for the placeholder. Text counts only while the field has focus, so the tests tap
// its centre before the typing that should be kept.
class InputFieldTest : public UiFixture {
 protected:
  InputFieldTest() {
    // Created inactive and switched on at the end, so that the field starts with both Text
    // children in place. Nothing here hands them to it.
    GameObject* go = d.engine.CreateGameObject("Field", canvasObject, TransformKind::Rect, false);
    go->GetRectTransform()->sizeDelta = {600, 100};
    go->AddComponent<Image>();
    GameObject* ph = d.engine.CreateGameObject("Placeholder", go, TransformKind::Rect);
    placeholder = ph->AddComponent<Text>();
    placeholder->text = "you@example.com";
    GameObject* t = d.engine.CreateGameObject("Text", go, TransformKind::Rect);
    text = t->AddComponent<Text>();
    field = go->AddComponent<InputField>();
    go->SetActive(true);
  }
  void Type(const std::string& s) {
    d.Text(s);
    d.StepFrame();
  }

  InputField* field = nullptr;
  Text* text = nullptr;
  Text* placeholder = nullptr;
};

TEST_F(InputFieldTest, TypedTextShowsAndThePlaceholderOnlyWhenEmpty) {
  EXPECT_TRUE(placeholder->Enabled());
  Type("ignored");  // not focused yet
  EXPECT_EQ(field->GetText(), "");

  d.Tap(Screen({0, 0}));
  ASSERT_TRUE(field->IsFocused());
  Type("héllo");
  EXPECT_EQ(field->GetText(), "héllo");
  EXPECT_EQ(text->text, "héllo");
  EXPECT_FALSE(placeholder->Enabled());

  // "héllo" is five characters in six bytes; deleting byte by byte would leave the "h".
  for (int i = 0; i < 5; ++i) d.PressKey(SDLK_BACKSPACE);  // 'é' is two bytes, one character
  EXPECT_EQ(field->GetText(), "");
  EXPECT_TRUE(placeholder->Enabled());
}

TEST_F(InputFieldTest, CharacterLimitCountsCharacters) {
  field->characterLimit = 4;
  d.Tap(Screen({0, 0}));
  // Seven characters of three UTF-8 bytes each; the limit of 4 keeps twelve bytes.
  Type("日本語テキスト");
  EXPECT_EQ(field->GetText(), "日本語テ");
  field->SetText("abcdefg");
  EXPECT_EQ(field->GetText(), "abcd");
}

TEST_F(InputFieldTest, EmailContentTypeFiltersAndEnterEndsTheEdit) {
  field->contentType = ContentType::EmailAddress;
  std::string ended;
  field->onEndEdit.AddListener([&](const std::string& s) { ended = s; });
  d.Tap(Screen({0, 0}));
  // The space, the second @ and the line break are dropped; the first @ stays.
  Type("ann smith@exa@mple.com\n");
  EXPECT_EQ(field->GetText(), "annsmith@example.com");
  d.PressKey(SDLK_RETURN);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended, "annsmith@example.com");
  EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr);
}

TEST_F(InputFieldTest, PasswordShowsStarsAndClickingElsewhereEndsTheEdit) {
  field->contentType = ContentType::Password;
  d.Tap(Screen({0, 0}));
  // Six characters in eight bytes, so six stars mean one per character.
  Type("s3cr€t");
  EXPECT_EQ(text->text, "******");
  EXPECT_EQ(field->GetText(), "s3cr€t");
  d.Tap(Screen({0, 700}));
  EXPECT_FALSE(field->IsFocused());

  // Focus is taken again so that the object is switched off during a live edit.
  d.Tap(Screen({0, 0}));
  ASSERT_TRUE(field->IsFocused());
  field->GetGameObject().SetActive(false);  // its panel closes mid-edit
  EXPECT_FALSE(field->IsFocused());
}

}  // namespace
}  // namespace engine::testing
