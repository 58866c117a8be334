/*
 * Three puzzles solved by swapping pictures and dropping objects near a target. In the first two,
 * the two needed actions each set a flag that stays set and then call Check, so they may come in
 * either order. In the third the order matters: `isPlaced` must be set before the tap, which
 * judges at once.
 */
#include "game/levels/SwapLevels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

namespace {
// Both states are set outright rather than toggled, so a repeated tap changes nothing.
void Swap(const ObjectRef& from, const ObjectRef& to) {
  LevelScript::SetShown(from, false);
  LevelScript::SetShown(to, true);
}
}  // namespace

// Level022 ------------------------------------------------------------------------------

void Level022::Awake() {
  Remember(cloud);
  Remember(sun);
}

// Only the picture changes; no flag is set, so this tap and onRfDoubleTap bring the level no
// closer to solved.
void Level022::onYfDoubleTap() {
  Swap(yf, yz);
}

void Level022::onBfDoubleTap() {
  Swap(bf, bz);
  isBlueTurned = true;
  Check();
}

void Level022::onRfDoubleTap() {
  Swap(rf, rz);
}

void Level022::onCloudDragEnd() {
  if (passed) return;
  // The sun is measured where it is now. A near cloud stays where it was dropped; a far one goes
  // back, yet `isRain` from an earlier drop remains.
  if (Distance2D(cloud.Get(), sun.Get()) < kRainDistance) {
    SetShown(rain, true);
    isRain = true;
    Check();
  } else {
    ReturnWorld(cloud);
  }
}

// No distance is tested here, so dropping the sun on the cloud makes no rain.
void Level022::onSunDragEnd() {
  ReturnWorld(sun);
}

// Runs after each of the two steps; the first one finds the other flag missing and returns.
// `passed` keeps a repeated double tap from solving again.
void Level022::Check() {
  if (passed || !isRain || !isBlueTurned) return;
  SetShown(huzi, true);
  showCorrect();
}

void Level022::Register(engine::TypeBuilder<Level022>& t) {
  t.Check([](const Level022& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "bf", c.bf);
    Need(out, "bz", c.bz);
    Need(out, "cloud", c.cloud);
    Need(out, "sun", c.sun);
    Need(out, "rain", c.rain);
    Need(out, "huzi", c.huzi);
  });
  RegisterBase(t, "isPassed", "");
  t.Field("yf", &Level022::yf).Field("bf", &Level022::bf).Field("rf", &Level022::rf);
  t.Field("yz", &Level022::yz).Field("bz", &Level022::bz).Field("rz", &Level022::rz);
  t.Field("cloud", &Level022::cloud).Field("sun", &Level022::sun).Field("rain", &Level022::rain);
  t.Field("huzi", &Level022::huzi)
      .Field("isRain", &Level022::isRain)
      .Field("isBlueTurned", &Level022::isBlueTurned);
  t.Method("onYfDoubleTap", &Level022::onYfDoubleTap)
      .Method("onBfDoubleTap", &Level022::onBfDoubleTap)
      .Method("onRfDoubleTap", &Level022::onRfDoubleTap)
      .Method("onCloudDragEnd", &Level022::onCloudDragEnd)
      .Method("onSunDragEnd", &Level022::onSunDragEnd);
}

// Level023 ------------------------------------------------------------------------------

void Level023::onYTap() {
  Swap(yz, yf);
}
void Level023::onBTap() {
  Swap(bz, bf);
}

void Level023::onRTap() {
  Swap(rz, rf);
  // Of the three taps only this one counts towards Check.
  isRTap = true;
  Check();
}

void Level023::onLampDragEnd() {
  // `rz` stays the point of reference even after onRTap has hidden it, so the lamp may come before
  // or after the tap.
  if (passed) return;
  // A later release farther away does not take back an earlier near one.
  if (Distance2D(lamp.Get(), rz.Get()) < kLampDistance) isLampNear = true;
  Check();
}

void Level023::Check() {
  if (passed || !isRTap || !isLampNear) return;
  SetShown(hand, true);
  showCorrect();
}

void Level023::Register(engine::TypeBuilder<Level023>& t) {
  t.Check([](const Level023& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "rz", c.rz);
    Need(out, "rf", c.rf);
    Need(out, "lamp", c.lamp);
    Need(out, "hand", c.hand);
  });
  RegisterBase(t, "isPassed", "");
  t.Field("yz", &Level023::yz).Field("bz", &Level023::bz).Field("rz", &Level023::rz);
  t.Field("yf", &Level023::yf).Field("bf", &Level023::bf).Field("rf", &Level023::rf);
  t.Field("lamp", &Level023::lamp).Field("hand", &Level023::hand);
  t.Field("isRTap", &Level023::isRTap).Field("isLampNear", &Level023::isLampNear);
  t.Method("onYTap", &Level023::onYTap)
      .Method("onBTap", &Level023::onBTap)
      .Method("onRTap", &Level023::onRTap)
      .Method("onLampDragEnd", &Level023::onLampDragEnd);
}

// Level026 ------------------------------------------------------------------------------

void Level026::Awake() {
  Remember(you);
}

void Level026::onYouDragEnd() {
  // A missed drop leaves `you` where it is; only _reset puts it back.
  if (passed || reset) return;
  // A miss never undoes an earlier placing.
  if (Distance2D(you.Get(), youTar.Get()) < kPlaceDistance) isPlaced = true;
}

void Level026::onImpTap() {
  if (passed || reset) return;
  // The pictures change before the verdict; a success keeps them, a failure has _reset swap them
  // back.
  Swap(rz, rc);
  Swap(bz, bd);
  if (isPlaced) {
    showCorrect();
    return;
  }
  FlashAndRestore(wrong, kResetSeconds, Delay::Timer, [this] { _reset(); });
}

void Level026::_reset() {
  SetShown(wrong, false);
  Swap(rc, rz);
  Swap(bd, bz);
  // Jumps straight to the start remembered in Awake, without the slide of ReturnWorld.
  if (engine::GameObject* go = you.Get()) go->GetTransform().SetPosition(StartWorld(go));
  passed = false;
}

void Level026::Register(engine::TypeBuilder<Level026>& t) {
  t.Check([](const Level026& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "you", c.you);
    Need(out, "youTar", c.youTar);
    Need(out, "wrong", c.wrong);
  });
  RegisterBase(t, "isPassed", "isRest");
  t.Field("you", &Level026::you).Field("youTar", &Level026::youTar).Field("wrong", &Level026::wrong);
  t.Field("rz", &Level026::rz)
      .Field("rc", &Level026::rc)
      .Field("bz", &Level026::bz)
      .Field("bd", &Level026::bd);
  t.Field("isPlaced", &Level026::isPlaced);
  t.Method("onYouDragEnd", &Level026::onYouDragEnd)
      .Method("onImpTap", &Level026::onImpTap)
      .Method("_reset", &Level026::_reset);
}

}  // namespace game
