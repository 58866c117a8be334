#pragma once
// The vibration switch and the haptics of the game. The switch is static state shared by the
// whole game and kept in the preference store under "vibrate" (1 on, the default; 0 off).
//
// Haptic kinds for Trigger: 0 selection, 1 light, 2 medium, 3 heavy impact, 4 success,
// 5 warning, 6 failure. They play through the engine's device haptics; Trigger(kind) without
// an engine uses the engine of the live VibratorManager.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Engine;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class VibratorManager : public engine::Component {
 public:
  static constexpr const char* kPrefKey = "vibrate";

  // Read from the store at creation of a manager, or at first use when no manager was created
  // (so a scene without one still honours the player's switch).
  static bool vibratorEnable;
  // Told the new value whenever VibratorEnable is set. Callbacks live for the whole run:
  // they must hold handles, not raw pointers, to anything that may be destroyed.
  static std::vector<std::function<void(bool)>> OnSwitch;

  static bool VibratorEnable();
  static void SetVibratorEnable(bool value);

  static void Trigger(int kind);
  static void Trigger(engine::Engine& engine, int kind);
  static void Switch();
  static void BindEvent(std::function<void(bool)> callback);
  // Reads the stored switch again (the main game controller does on every level load).
  static void ReadSwitch();
  // Forgets what was read, so the next use reads the store (after the store was replaced).
  static void ForgetSwitch() { _known = false; }

  // Scene bindings for the static operations.
  void TriggerKind(int kind) { Trigger(GetEngine(), kind); }
  void OnSwitchClick() { Switch(); }

  std::string TypeName() const override { return "VibratorManager"; }
  static void Register(engine::TypeBuilder<VibratorManager>& t);

 protected:
  void Awake() override;

 private:
  // The latest created manager; a handle, so that a destroyed one (or one of an engine that is
  // gone) is never used.
  static engine::Handle<VibratorManager> _live;
  static bool _known;  // vibratorEnable holds the store's value or one set since
};

}  // namespace game
