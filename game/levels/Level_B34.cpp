/*
 * Turns a swipe into one of two tween chains that end in success or in a timed retry. `isSwipeEnd`
 * and `_isOk` are set as soon as a verdict falls and shut out further swipes while a chain runs.
 * Here only the timer in Wrong clears them, so after a pass they stay set.
 */
#include "game/levels/Level_B34.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void Level_B34::_onSwipe(const engine::Gesture& gesture) {
  Judge(gesture.swipeVector.x);
}

// The split is not at zero: x = 0.05 passes and 0.3 fails.
void Level_B34::Judge(float x) {
  if (passed || reset || isSwipeEnd) return;
  if (x < kThreshold) {
    engine::Log::Info("---------->左");
    Pass();
  } else if (x > kThreshold) {
    Fail();
  } else {
    return;
  }
  isSwipeEnd = true;
}

void Level_B34::Pass() {
  if (_isOk) return;
  // Despite its name the flag marks any verdict being played out; Fail sets it too.
  _isOk = true;
  engine::Image* icon = Icon.Get();
  if (!icon) return showCorrect();
  engine::tween::AnchorPosX(*icon->GetGameObject().GetRectTransform(), maxAPos, kSlideSeconds)
      ->OnComplete(Guarded([this] {
        if (engine::Text* t = tips.Get()) t->GetGameObject().SetActive(false);
        engine::Image* i = Icon.Get();
        if (!i) return showCorrect();
        engine::Color faded = i->color;
        faded.a = 0.0f;
        engine::tween::ColorTo(*i, faded, kSlideSeconds)->OnComplete(Guarded([this] { showCorrect(); }));
      }));
}

void Level_B34::Fail() {
  if (_isOk) return;
  _isOk = true;
  engine::Image* icon = Icon.Get();
  if (!icon) return Wrong();
  engine::RectTransform& rect = *icon->GetGameObject().GetRectTransform();
  // Two legs of 0.2 s each: with ends at 300 and -100 the icon heads for 100 first. Wrong adds its
  // own 0.2 s, so a new swipe counts about 0.6 s after the failed one.
  engine::tween::AnchorPosX(rect, (maxAPos + minAPos) / 2.0f, kSlideSeconds)->OnComplete(Guarded([this] {
    engine::Image* i = Icon.Get();
    if (!i) return Wrong();
    engine::tween::AnchorPosX(*i->GetGameObject().GetRectTransform(), minAPos, kSlideSeconds)
        ->OnComplete(Guarded([this] { Wrong(); }));
  }));
}

void Level_B34::Wrong() {
  if (reset) return;
  reset = true;
  SetShown(wrong, true);
  AfterTimer(kWrongSeconds, [this] {
    // The icon is not moved back, so the next slide starts from `minAPos`.
    reset = _isOk = isSwipeEnd = false;
    if (engine::Text* t = tips.Get()) t->GetGameObject().SetActive(true);
    SetShown(wrong, false);
  });
}

void Level_B34::Register(engine::TypeBuilder<Level_B34>& t) {
  t.Check([](const Level_B34& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "Icon", c.Icon);
    Need(out, "tips", c.tips);
    Need(out, "wrong", c.wrong);
  });
  RegisterBase(t, "_isPassed", "_isRest");
  t.Field("wrong", &Level_B34::wrong).Field("Icon", &Level_B34::Icon).Field("tips", &Level_B34::tips);
  t.Field("maxAPos", &Level_B34::maxAPos).Field("minAPos", &Level_B34::minAPos);
  t.Field("_isOk", &Level_B34::_isOk).Field("isSwipeEnd", &Level_B34::isSwipeEnd);
  t.Method("_onSwipe", &Level_B34::_onSwipe).Method("Wrong", &Level_B34::Wrong);
}

}  // namespace game
