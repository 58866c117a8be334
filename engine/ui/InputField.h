#pragma once
// A single-line text entry. Selecting it (a click) gives it the focus and starts SDL text
// input; typed text arrives as TextInput events, Backspace deletes the last character, Enter
// or Escape (or selecting something else) ends the edit and raises onEndEdit.
//
// textComponent shows the text (stars for passwords), placeholder is shown only while the
// text is empty; both default to the children named "Text" and "Placeholder". The character
// limit counts characters, not bytes; 0 means none. The content type filters what may be
// typed: an e-mail address takes letters, digits, one '@' and the characters allowed around
// it.

#include <string>

#include "engine/core/Handle.h"
#include "engine/scene/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, EmailAddress, Password, Pin };

class InputField : public Selectable, public IPointerClickHandler {
 public:
  Handle<Text> textComponent;
  Handle<Graphic> placeholder;
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;
  bool readOnly = false;
  float caretBlinkRate = 0.85f;  // seconds on, then off
  float caretWidth = 4.0f;
  Color caretColor = Color::FromRgba8(50, 50, 50);

  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  const std::string& GetText() const { return _text; }
  // Replaces the text (filtered and cut to the limit like typed text); raises onValueChanged
  // when it changes.
  void SetText(std::string text);
  bool IsFocused() const { return _focused; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;

  static void Register(TypeBuilder<InputField>& t);
  std::string TypeName() const override { return "InputField"; }

 private:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  // Appends what may be typed of `utf8`; true when the text changed.
  bool Append(std::string_view utf8);
  bool Accepts(char32_t c, size_t count) const;
  void Refresh();

  std::string _text;
  bool _focused = false;
  double _focusTime = 0.0;
};

}  // namespace engine
