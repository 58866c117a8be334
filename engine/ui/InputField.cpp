/*
 * Keeps the typed text as UTF-8 in _text and mirrors it into the text and placeholder children.
 * Typed input and SetText both pass through Append, which filters and limits, then Refresh updates
 * the children before onValueChanged is raised. Focus starts in ActivateInputField and ends in
 * DeactivateInputField, however the edit was begun or ended; Update reads input only in between.
 */
#include "engine/ui/InputField.h"

#include <cmath>
#include <string_view>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Decodes one UTF-8 character at `i` (advancing it); invalid bytes read as U+FFFD.
char32_t NextCodepoint(std::string_view s, size_t& i) {
  unsigned char b = static_cast<unsigned char>(s[i]);
  // The lead byte gives the length. A stray continuation byte or a sequence cut off by the end
  // consumes one byte, so callers' loops advance on every call.
  int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + size_t(len) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The lead byte's payload bits come first, then six per following byte: C3 A9 gives 3 << 6 |
  // 0x29 = U+00E9.
  char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
  i += size_t(len);
  return cp;
}

size_t CountCodepoints(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) {
    NextCodepoint(s, i);
    ++n;
  }
  return n;
}

bool IsAsciiAlnum(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

void InputField::Awake() {
  Selectable::Awake();
  if (textComponent.IsNull())
    if (GameObject* t = GetGameObject().FindChild("Text"))
      textComponent = Handle<Text>(t->GetComponent<Text>());
  if (placeholder.IsNull())
    if (GameObject* p = GetGameObject().FindChild("Placeholder"))
      placeholder = Handle<Graphic>(p->GetComponent<Graphic>());
  Refresh();
}

// `count` is the number of characters already in the field, so a minus sign passes only as the
// first one.
bool InputField::Accepts(char32_t c, size_t count) const {
  if (c < 0x20 || c == 0x7F) return false;  // single line: no control characters or newlines
  switch (contentType) {
    case ContentType::IntegerNumber:
      return (c >= '0' && c <= '9') || (c == '-' && count == 0);
    case ContentType::DecimalNumber:
      // _text grows while Append runs, so this also holds within one paste: "1.2.3" becomes
      // "1.23".
      return (c >= '0' && c <= '9') || (c == '-' && count == 0) ||
             (c == '.' && _text.find('.') == std::string::npos);
    case ContentType::Pin:
      return c >= '0' && c <= '9';
    case ContentType::Alphanumeric:
      return IsAsciiAlnum(c);
    case ContentType::EmailAddress: {
      if (IsAsciiAlnum(c)) return true;
      if (c == '@') return _text.find('@') == std::string::npos;
      static constexpr std::string_view kAllowed = "!#$%&'*+-/=?^_`{|}~.";
      // The range check must come before the cast: U+0121 cut to a char would pass as '!'.
      return c < 0x80 && kAllowed.find(char(c)) != std::string_view::npos;
    }
    default:
      return true;
  }
}

bool InputField::Append(std::string_view utf8) {
  bool changed = false;
  size_t count = CountCodepoints(_text);
  for (size_t i = 0; i < utf8.size();) {
    size_t start = i;
    char32_t c = NextCodepoint(utf8, i);
    // Refused characters do not use up the limit: an integer field limited to 3 turns "1a234" into
    // "123".
    if (characterLimit > 0 && count >= size_t(characterLimit)) break;
    if (!Accepts(c, count)) continue;
    _text.append(utf8.substr(start, i - start));
    ++count;
    changed = true;
  }
  return changed;
}

void InputField::SetText(std::string text) {
  // The field is emptied first so that the limit and the one-dot and one-@ rules judge the new
  // text alone. The old text is kept to stay silent when filtering leaves the same result.
  std::string old = std::move(_text);
  _text.clear();
  Append(text);
  Refresh();
  if (_text != old) onValueChanged.Invoke(_text);
}

void InputField::ActivateInputField() {
  // Selection and click can both arrive here for one press; the second call does nothing.
  if (_focused || readOnly || !IsInteractable()) return;
  _focused = true;
  _focusTime = GetTime().RealtimeSinceStartup();
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
  Refresh();
}

void InputField::DeactivateInputField() {
  // Several paths end an edit, so this guard keeps onEndEdit to once per edit. _focused is cleared
  // before the event, and a listener that calls back in returns here.
  if (!_focused) return;
  _focused = false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
  Refresh();
  onEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(PointerEventData&) {
  ActivateInputField();
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  ActivateInputField();
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  DeactivateInputField();
}

void InputField::Update() {
  if (!_focused) return;
  bool changed = false, end = false;
  for (const InputEvent& ev : GetEngine().FrameInput()) {
    // Input after the ending key in the same frame is dropped.
    if (end) break;
    if (ev.type == InputEventType::TextInput) {
      changed = Append(ev.text) || changed;
    } else if (ev.type == InputEventType::KeyDown) {
      if (ev.keyCode == SDLK_BACKSPACE && !_text.empty()) {
        // Steps back over continuation bytes (10xxxxxx) to the lead byte, so a multi-byte
        // character goes as a whole.
        size_t cut = _text.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(_text[cut]) & 0xC0) == 0x80) --cut;
        _text.erase(cut);
        changed = true;
      } else if (ev.keyCode == SDLK_RETURN || ev.keyCode == SDLK_KP_ENTER || ev.keyCode == SDLK_ESCAPE) {
        end = true;
      }
    }
  }
  if (changed) {
    Refresh();
    onValueChanged.Invoke(_text);
  }
  if (end) {
    // When this object is the selection, the edit ends by clearing it, with OnDeselect taking the
    // focus away, so the two do not drift apart.
    EventSystem* es = EventSystem::Of(GetEngine());
    if (es && es->CurrentSelectedGameObject() == &GetGameObject())
      es->SetSelectedGameObject(nullptr);
    else
      DeactivateInputField();
  }
}

void InputField::OnDisable() {
  // A field hidden while editing (its panel closed) ends the edit and stops text input.
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  if (Text* t = textComponent.Get()) {
    // At 0.85 the caret shows for 0.85 s of every 1.7 s, counted from the focus: 2.0 s in, the
    // remainder is 0.3 and it is on.
    bool on = _focused && std::fmod(GetTime().RealtimeSinceStartup() - _focusTime,
                                    double(caretBlinkRate) * 2.0) < double(caretBlinkRate);
    t->SetCaret(on, caretColor, caretWidth);
  }
}

void InputField::Refresh() {
  if (Text* t = textComponent.Get()) {
    // Typed markup must show as typed. Masked fields get one star per character, not per byte.
    t->richText = false;
    t->text = contentType == ContentType::Password || contentType == ContentType::Pin
                  ? std::string(CountCodepoints(_text), '*')
                  : _text;
  }
  if (Graphic* p = placeholder.Get()) p->SetEnabled(_text.empty());
}

}  // namespace engine
