/*
 * Loud frames add up in `timer` until `_isOk` is set, and that flag decides what a release does:
 * the ring or the figure tweens to its partner and succeeds, or it tweens home and Wrong() runs.
 * The positions taken in Awake are the homes, and the ring's home is also where the figure goes to
 * succeed. Wrong() raises `reset`, which stops the counting until its timer puts the state back.
 */
#include "game/levels/Level33B.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/input/Keyboard.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "game/toolkit/MicInput.h"

namespace game {

namespace {
constexpr int kKeyI = 'i';

void Touch(engine::Component* c, bool on) {
  if (!c) return;
  if (auto* g = c->GetComponent<engine::Graphic>()) g->raycastTarget = on;
}

void Switch(const engine::Handle<engine::Image>& image, bool on) {
  if (engine::Image* i = image.Get()) i->SetEnabled(on);
}
}  // namespace

void Level33B::Awake() {
  // The homes have to be read before a drag moves the objects, because later returns go to these
  // stored values.
  if (auto* r = swinRingRectTran.Get()) swinRingBackPos = r->anchoredPosition;
  if (auto* r = Chara_red.Get()) chara_oldPos = r->anchoredPosition;
  if (auto* f = flag.Get()) flagBackPos = f->GetGameObject().GetRectTransform()->anchoredPosition;
  passed = reset = _isOk = false;
  timer = 0.0f;
  SetTouch(true, true, true);
}

void Level33B::Update() {
  if (passed || reset || _isOk) return;
  // With the default `targetTime` and frames of 0.02 s, about 100 loud frames are needed, and they
  // need not follow one another.
  if (MicInput::MicLoudness >= voiceValue || engine::Keyboard::Of(GetEngine()).IsHeld(kKeyI))
    timer += GetTime().DeltaTime();
  if (timer >= targetTime) {
    _isOk = true;
    Switch(swimRingOK, true);
    Switch(swimRingBreak, false);
  }
}

// A null component, or one without a Graphic beside it, is passed over by Touch, so a missing
// handle does not stop the others.
void Level33B::SetTouch(bool ring, bool chara, bool flagOn) {
  Touch(swinRingRectTran.Get(), ring);
  Touch(Chara_red.Get(), chara);
  Touch(flag.Get(), flagOn);
}

void Level33B::Combine(engine::RectTransform* moving, engine::Vector2 to) {
  // The tween may end after the script has gone, so the callback runs through Guarded. `passed` is
  // set only on arrival, by showCorrect.
  engine::tween::AnchorPos(*moving, to, kTweenSeconds)->OnComplete(Guarded([this] {
    showCorrect();
    SetTouch(false, false, false);
  }));
}

void Level33B::DragSwingRingUp() {
  engine::RectTransform* ring = swinRingRectTran.Get();
  if (!ring || passed) return;
  Touch(ring, false);
  // An inflated ring with no figure to go to falls through to the return below and counts as
  // wrong.
  if (_isOk) {
    if (engine::RectTransform* chara = Chara_red.Get()) return Combine(ring, chara->anchoredPosition);
  }
  engine::tween::AnchorPos(*ring, swinRingBackPos, kTweenSeconds)->OnComplete(Guarded([this] {
    Touch(swinRingRectTran.Get(), true);
    Wrong();
  }));
}

void Level33B::DragCharaUP() {
  engine::RectTransform* chara = Chara_red.Get();
  if (!chara || passed) return;
  Touch(chara, false);
  // The target is the ring's starting position, not the place where the ring lies now.
  if (_isOk) return Combine(chara, swinRingBackPos);
  engine::tween::AnchorPos(*chara, chara_oldPos, kTweenSeconds)->OnComplete(Guarded([this] {
    Touch(Chara_red.Get(), true);
    Wrong();
  }));
}

// The flag has no winning branch, whatever `_isOk` says. Its touch target stays off until the
// timer in Wrong() turns all three on again.
void Level33B::DragFlagUp() {
  engine::Image* f = flag.Get();
  if (!f || passed) return;
  Touch(f, false);
  engine::tween::AnchorPos(*f->GetGameObject().GetRectTransform(), flagBackPos, kTweenSeconds)
      ->OnComplete(Guarded([this] { Wrong(); }));
}

void Level33B::Wrong() {
  reset = true;
  SetShown(wrong, true);
  AfterTimer(kWrongSeconds, [this] {
    SetShown(wrong, false);
    passed = reset = _isOk = false;
    // Without this zero, a timer that had already reached 2 s would set `_isOk` again on the next
    // Update.
    timer = 0.0f;
    SetTouch(true, true, true);
  });
}

void Level33B::Register(engine::TypeBuilder<Level33B>& t) {
  t.Check([](const Level33B& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "swinRingRectTran", c.swinRingRectTran);
    Need(out, "Chara_red", c.Chara_red);
    Need(out, "flag", c.flag);
    Need(out, "swimRingOK", c.swimRingOK);
    Need(out, "swimRingBreak", c.swimRingBreak);
    Need(out, "wrong", c.wrong);
  });
  RegisterBase(t, "_isPassed", "_isRest");
  t.Field("wrong", &Level33B::wrong).Field("swimRingOK", &Level33B::swimRingOK);
  t.Field("swimRingBreak", &Level33B::swimRingBreak).Field("flag", &Level33B::flag);
  t.Field("swinRingRectTran", &Level33B::swinRingRectTran).Field("Chara_red", &Level33B::Chara_red);
  t.Field("swinRingBackPos", &Level33B::swinRingBackPos).Field("chara_oldPos", &Level33B::chara_oldPos);
  t.Field("flagBackPos", &Level33B::flagBackPos).Field("_isOk", &Level33B::_isOk);
  t.Field("timer", &Level33B::timer)
      .Field("voiceValue", &Level33B::voiceValue)
      .Field("targetTime", &Level33B::targetTime);
  t.Method("DragSwingRingUp", &Level33B::DragSwingRingUp)
      .Method("DragFlagUp", &Level33B::DragFlagUp)
      .Method("DragCharaUP", &Level33B::DragCharaUP)
      .Method("Wrong", &Level33B::Wrong);
}

}  // namespace game
