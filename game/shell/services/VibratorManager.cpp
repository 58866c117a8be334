/*
 * Keeps the vibration switch as static state backed by the preference store and plays haptics only
 * while it is on. Reads go through a value cached at first use; a write updates the cache, then
 * the store, then tells the bound callbacks. The component itself mainly lends its engine to
 * callers that have none.
 */
#include "game/shell/services/VibratorManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/DeviceSensors.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

bool VibratorManager::vibratorEnable = true;
std::vector<std::function<void(bool)>> VibratorManager::OnSwitch;
engine::Handle<VibratorManager> VibratorManager::_live;
bool VibratorManager::_known = false;

namespace {
void Tell(bool value) {
  // A callback may bind another: walk a copy.
  auto callbacks = VibratorManager::OnSwitch;
  for (const auto& cb : callbacks)
    if (cb) cb(value);
}
}  // namespace

bool VibratorManager::VibratorEnable() {
  if (!_known) {
    vibratorEnable = engine::Prefs::Shared().GetInt(kPrefKey, 1) == 1;
    _known = true;
  }
  return vibratorEnable;
}

// Callbacks run last, so one that reads VibratorEnable or the store already sees the new value.
// They are told even when the value did not change.
void VibratorManager::SetVibratorEnable(bool value) {
  vibratorEnable = value;
  _known = true;
  engine::Prefs& prefs = engine::Prefs::Shared();
  prefs.SetInt(kPrefKey, value ? 1 : 0);
  prefs.Save();
  Tell(value);
}

// Goes through the setter rather than just refilling the cache, so it also notifies the callbacks
// and writes the value back; a missing key becomes a stored 1.
void VibratorManager::ReadSwitch() { SetVibratorEnable(engine::Prefs::Shared().GetInt(kPrefKey, 1) == 1); }

void VibratorManager::Awake() {
  // Set before ReadSwitch, whose callbacks may call Trigger(kind) and need a live manager to take
  // the engine from.
  _live = engine::Handle<VibratorManager>(this);
  ReadSwitch();
}

void VibratorManager::Trigger(int kind) {
  if (VibratorManager* live = _live.Get()) {
    Trigger(live->GetEngine(), kind);
  } else if (!VibratorEnable()) {
    engine::Log::Info("[VibratorManager]:VibratorEnable==False");
  } else {
    engine::Log::Warning("[VibratorManager]: no engine to play haptic " + std::to_string(kind) + " on");
  }
}

void VibratorManager::Trigger(engine::Engine& engine, int kind) {
  if (!VibratorEnable()) {
    engine::Log::Info("[VibratorManager]:VibratorEnable==False");
    return;
  }
  // Checked before the cast, so that no number outside 0..6 reaches the device as a HapticKind.
  if (kind < 0 || kind > 6) {
    engine::Log::Warning("[VibratorManager]: unknown haptic kind " + std::to_string(kind) + ", expected 0..6");
    return;
  }
  engine::DeviceSensors::Of(engine).Vibrate(static_cast<engine::HapticKind>(kind));
  engine::Log::Info("[VibratorManager]:Trigger" + std::to_string(kind));
}

void VibratorManager::Switch() { SetVibratorEnable(!VibratorEnable()); }

void VibratorManager::BindEvent(std::function<void(bool)> callback) {
  OnSwitch.push_back(std::move(callback));
  // Every bound callback hears the current value again, the new one first of all.
  Tell(VibratorEnable());
}

void VibratorManager::Register(engine::TypeBuilder<VibratorManager>& t) {
  t.Method("Trigger", &VibratorManager::TriggerKind).Method("Switch", &VibratorManager::OnSwitchClick);
}

}  // namespace game
