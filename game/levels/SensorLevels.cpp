/*
 * Three levels that poll a sensor or a key in Update and leave the rest to tap and drag handlers.
 * In two of them handlers and Update meet in a flag: `isHold` decides what a shake does, `isShow`
 * whether a tap counts. Once its outcome is reached, each Update stops reading the sensor, for
 * good or until a reset.
 */
#include "game/levels/SensorLevels.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/DeviceSensors.h"
#include "engine/input/Keyboard.h"

namespace game {

namespace {
constexpr int kKeyT = 't';  // SDL key codes of letters are their lower-case characters
}

// Level024 ------------------------------------------------------------------------------

void Level024::Awake() {
  // The start places must be known before a drag, as Released returns both objects to them.
  Remember(cdb);
  Remember(line);
}

// Charging is asked first, so a full battery off the charger is "Discharging", and a negative
// percentage reads "Unknown" only when not charging.
std::string Level024::BatteryStatus() const {
  auto& sensors = engine::DeviceSensors::Of(GetEngine());
  if (sensors.IsCharging()) return sensors.BatteryPercent() >= 100 ? "Full" : "Charging";
  return sensors.BatteryPercent() < 0 ? "Unknown" : "Discharging";
}

void Level024::Update() {
  const float dt = GetTime().DeltaTime();
  if (passed) {
    // At 3 radians a second a half wave lasts about 1.05 s: from phase 0 `charge1` is hidden that
    // long, then shown as long.
    phase += 3.0f * dt;
    SetShown(charge1, std::sin(phase) < 0.0f);
    return;
  }
  _sinceRead += dt;
  if (_sinceRead < kReadSeconds) return;
  // Subtracting keeps the remainder, so reads do not drift: 1.02 s leaves 0.02. After a 3.5 s
  // frame the backlog is worked off one read per frame.
  _sinceRead -= kReadSeconds;
  const std::string status = BatteryStatus();
  engine::Log::Info(status);
  if (status == "Charging" || status == "Full") {
    SetShown(charge0, true);
    showCorrect();
  }
}

void Level024::Released(const ObjectRef& object, const ObjectRef& mark) {
  // The callback may run after this call has ended, so it holds its own copy of `mark`.
  ReturnWorld(object, [this, mark] { FlashOnly(mark, kMarkSeconds, Delay::Timer); });
}

void Level024::onCdbDragEnd() {
  Released(cdb, wrong1);
}
void Level024::onLineDragEnd() {
  Released(line, wrong2);
}

void Level024::Register(engine::TypeBuilder<Level024>& t) {
  t.Check([](const Level024& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "cdb", c.cdb);
    Need(out, "line", c.line);
    Need(out, "charge0", c.charge0);
  });
  RegisterBase(t, "isPassed", "");
  t.Field("cdb", &Level024::cdb).Field("line", &Level024::line);
  t.Field("wrong1", &Level024::wrong1).Field("wrong2", &Level024::wrong2);
  t.Field("charge0", &Level024::charge0)
      .Field("charge1", &Level024::charge1)
      .Field("phase", &Level024::phase);
  t.Method("onCdbDragEnd", &Level024::onCdbDragEnd).Method("onLineDragEnd", &Level024::onLineDragEnd);
}

// Level025 ------------------------------------------------------------------------------

void Level025::onTapDown() {
  isHold = true;
}
void Level025::onTapUp() {
  isHold = false;
}

void Level025::Update() {
  if (passed || isBreak) return;
  const bool key = engine::Keyboard::Of(GetEngine()).WasPressed(kKeyT);
  const engine::Vector3 a = engine::DeviceSensors::Of(GetEngine()).Acceleration();
  // The length is taken over x and y together: 3 and 3 (about 4.24) count as a shake, while 4 and
  // 0 only equal the limit and do not.
  const bool shaken = std::sqrt(a.x * a.x + a.y * a.y) > kShakeG;
  if (key || shaken) Shaken(key);
}

void Level025::Shaken(bool byKey) {
  if (isHold) {
    SetShown(honglan, false);
    SetShown(purpo, true);
    showCorrect();
    return;
  }
  // `isBreak` keeps Update from starting a second break and timer while the shaking goes on.
  isBreak = true;
  reset = true;
  SetShown(honglan, false);
  SetShown(empty, true);
  SetShown(waterArea, true);
  if (byKey) SetShown(wrong, true);
  AfterTimer(kResetSeconds, [this] { _reset(); });
}

void Level025::_reset() {
  // A finger still down no longer counts after this; it takes a new onTapDown before a shake can
  // solve.
  isHold = false;
  passed = false;
  isBreak = false;
  reset = false;
  SetShown(wrong, false);
  SetShown(waterArea, false);
  SetShown(purpo, false);
  SetShown(empty, false);
  SetShown(honglan, true);
}

void Level025::Register(engine::TypeBuilder<Level025>& t) {
  t.Check([](const Level025& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "honglan", c.honglan);
    Need(out, "purpo", c.purpo);
  });
  RegisterBase(t, "isPassed", "");
  t.Field("honglan", &Level025::honglan).Field("purpo", &Level025::purpo).Field("empty", &Level025::empty);
  t.Field("waterArea", &Level025::waterArea).Field("wrong", &Level025::wrong);
  t.Field("isHold", &Level025::isHold).Field("isBreak", &Level025::isBreak);
  t.Method("onTapDown", &Level025::onTapDown)
      .Method("onTapUp", &Level025::onTapUp)
      .Method("_reset", &Level025::_reset);
}

// Level032 ------------------------------------------------------------------------------

void Level032::Update() {
  if (isShow) return;
  const float y = engine::DeviceSensors::Of(GetEngine()).Acceleration().y;
  engine::Log::Info(std::to_string(y));
  if (y >= kUpsideDownY || engine::Keyboard::Of(GetEngine()).WasPressed(kKeyT)) {
    // Latched: turning the phone back does not hide the player again.
    isShow = true;
    SetShown(player, true);
  }
}

void Level032::tapPlayer() {
  if (passed || !isShow) return;
  showCorrect();
}

void Level032::Register(engine::TypeBuilder<Level032>& t) {
  t.Check([](const Level032& c, const engine::TypeInfo::Reporter& out) { Need(out, "player", c.player); });
  RegisterBase(t, "isPassed", "");
  t.Field("player", &Level032::player).Field("isShow", &Level032::isShow);
  t.Method("tapPlayer", &Level032::tapPlayer);
}

}  // namespace game
