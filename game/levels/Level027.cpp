/*
 * Turns a pointer until a delayed stop, then judges the angle it rests at. `isStop` freezes Update
 * and `_stopPending` covers the wait before it, so a click passes through onStopBtnClk, the timer
 * and Stop in that order. A miss leaves the pointer frozen until the restore callback runs.
 */
#include "game/levels/Level027.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

// The inner remainder of -30 is -30, and adding 360 gives 330; for 750 it is 30, then 390, which
// the outer remainder brings back to 30.
float Level027::NormalizeAngle(float degrees) {
  return std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f);
}

bool Level027::InFirstQuadrant(float degrees) {
  const float a = NormalizeAngle(degrees);
  return a > 0.0f && a < 90.0f;
}

void Level027::Update() {
  if (isStop) return;
  if (engine::GameObject* pointer = roter.Get())
    pointer->GetTransform().Rotate(kDegreesPerSecond * GetTime().DeltaTime());
}

void Level027::onStopBtnClk() {
  // One stop at a time: a second click before the first has stopped the pointer is ignored.
  if (reset || passed || _stopPending) return;
  _stopPending = true;
  // The pointer keeps turning during the delay, about 54 degrees (270 * 0.2), so the angle at the
  // click is not the one judged.
  AfterTimer(kStopDelay, [this] { Stop(); });
}

void Level027::Stop() {
  _stopPending = false;
  isStop = true;
  engine::GameObject* pointer = roter.Get();
  if (pointer && InFirstQuadrant(pointer->GetTransform().LocalRotation())) {
    showCorrect();
    return;
  }
  FlashAndRestore(wrong, kResetSeconds, Delay::Timer, [this] {
    // The angle is set to 0 before Update is released, so the new turn starts from there.
    if (engine::GameObject* p = roter.Get()) p->GetTransform().SetLocalRotation(0.0f);
    isStop = false;
  });
}

void Level027::Register(engine::TypeBuilder<Level027>& t) {
  t.Check([](const Level027& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "roter", c.roter);
    Need(out, "wrong", c.wrong);
  });
  RegisterBase(t, "isPassed", "isRest");
  t.Field("roter", &Level027::roter).Field("wrong", &Level027::wrong).Field("isStop", &Level027::isStop);
  t.Method("onStopBtnClk", &Level027::onStopBtnClk);
}

}  // namespace game
