#pragma once
// Which keys are held, pressed or released this frame, from the engine's input events (SDL key
// codes). Desktop substitutes and level scripts ("key I held") read it. One per Engine,
// created on first use; it updates in the input-events phase before the gesture library.

#include <unordered_set>

#include "engine/core/Engine.h"

namespace engine {

class Keyboard : public Subsystem {
 public:
  explicit Keyboard(Engine& engine);
  ~Keyboard() override;
  static Keyboard& Of(Engine& engine);

  bool IsHeld(int keyCode) const { return _held.count(keyCode) != 0; }
  // Went down (not an auto-repeat) / up during the current frame's input.
  bool WasPressed(int keyCode) const { return _pressed.count(keyCode) != 0; }
  bool WasReleased(int keyCode) const { return _released.count(keyCode) != 0; }
  bool CtrlHeld() const;
  bool ShiftHeld() const;

  // The input-events hook order: earlier than the gesture library and the sensors.
  static constexpr int kHookOrder = -100;

 private:
  void Update(const std::vector<InputEvent>& events);

  Engine& _engine;
  HookId _hook;
  std::unordered_set<int> _held, _pressed, _released;
};

}  // namespace engine
