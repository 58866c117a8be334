#pragma once
// One raw input event as the window (or a test) delivers it. Queued events are handed to the
// input hooks in the input-events phase of the next frame; gestures and the UI event system
// consume them from there (Engine::FrameInput()).
//
// Screen positions are window pixels with the origin at the top-left corner, y down, as the
// window reports them. The mouse is finger 0 (kMouseFinger); touches use their own ids.

#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace engine {

enum class InputEventType {
  PointerDown,
  PointerMove,
  PointerUp,
  Wheel,
  KeyDown,
  KeyUp,
  TextInput,
  FocusGained,  // delivered by the core itself as OnApplicationFocus(true)
  FocusLost,
};

struct InputEvent {
  static constexpr int kMouseFinger = 0;

  InputEventType type = InputEventType::PointerMove;
  int fingerId = kMouseFinger;
  Vector2 position;   // pointer events
  Vector2 wheel;      // Wheel: scroll amount, y positive away from the user
  int keyCode = 0;    // Key events: the window system's key code (SDL_Keycode values)
  bool repeat = false;  // KeyDown: auto-repeat
  std::string text;   // TextInput: UTF-8

  static InputEvent PointerDown(int finger, Vector2 position) {
    return {InputEventType::PointerDown, finger, position};
  }
  static InputEvent PointerMove(int finger, Vector2 position) {
    return {InputEventType::PointerMove, finger, position};
  }
  static InputEvent PointerUp(int finger, Vector2 position) {
    return {InputEventType::PointerUp, finger, position};
  }
  static InputEvent Wheel(Vector2 amount) {
    InputEvent e{InputEventType::Wheel};
    e.wheel = amount;
    return e;
  }
  static InputEvent KeyDown(int keyCode, bool repeat = false) {
    InputEvent e{InputEventType::KeyDown};
    e.keyCode = keyCode;
    e.repeat = repeat;
    return e;
  }
  static InputEvent KeyUp(int keyCode) {
    InputEvent e{InputEventType::KeyUp};
    e.keyCode = keyCode;
    return e;
  }
  static InputEvent TextInput(std::string utf8) {
    InputEvent e{InputEventType::TextInput};
    e.text = std::move(utf8);
    return e;
  }
  static InputEvent Focus(bool gained) {
    return {gained ? InputEventType::FocusGained : InputEventType::FocusLost};
  }
};

}  // namespace engine
