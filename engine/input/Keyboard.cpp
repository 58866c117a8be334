/*
 * Turns each frame's input events into the sets of held, newly pressed and released keys. A hook
 * in the input-events phase calls Update, which rebuilds the pressed and released sets and carries
 * the held set over from frame to frame.
 */
#include "engine/input/Keyboard.h"

#include <SDL2/SDL_keycode.h>

namespace engine {

Keyboard::Keyboard(Engine& engine) : _engine(engine) {
  _hook = engine.AddHook(FramePhase::InputEvents, [this](Engine& e) { Update(e.FrameInput()); },
                         kHookOrder);
}

Keyboard::~Keyboard() { _engine.RemoveHook(_hook); }

Keyboard& Keyboard::Of(Engine& engine) {
  if (auto* k = engine.GetSubsystem<Keyboard>()) return *k;
  return engine.AddSubsystem<Keyboard>(engine);
}

void Keyboard::Update(const std::vector<InputEvent>& events) {
  // The destructor runs after the event loop below, so another frame is requested only if a key is
  // still held by then.
  struct RequestWhileHeld {
    Keyboard& k;
    ~RequestWhileHeld() {
      if (!k._held.empty()) k._engine.RequestFrame();
    }
  } request{*this};
  _pressed.clear();
  _released.clear();
  for (const InputEvent& e : events) {
    if (e.type == InputEventType::KeyDown) {
      if (!e.repeat && _held.insert(e.keyCode).second) _pressed.insert(e.keyCode);
    } else if (e.type == InputEventType::KeyUp) {
      // A key-up with no recorded key-down, such as one arriving after focus loss emptied the held
      // set, does not count as a release.
      if (_held.erase(e.keyCode)) _released.insert(e.keyCode);
    } else if (e.type == InputEventType::FocusLost) {
      // Keys released while the window is away never report their key-up.
      _held.clear();
    }
  }
}

bool Keyboard::CtrlHeld() const { return IsHeld(SDLK_LCTRL) || IsHeld(SDLK_RCTRL); }
bool Keyboard::ShiftHeld() const { return IsHeld(SDLK_LSHIFT) || IsHeld(SDLK_RSHIFT); }

}  // namespace engine
