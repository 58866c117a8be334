/*
 * Counts down each frame and, at zero, plays a double hop on the element's RectTransform as one
 * tween sequence. Start must run first, since it supplies both the rect and the initial delay.
 */
#include "ui/UIJumpTween.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"

namespace ui {

void UIJumpTween::Register(engine::TypeBuilder<UIJumpTween>& t) {
  t.Field("timer", &UIJumpTween::timer)
      .Field("delayTime", &UIJumpTween::delayTime)
      .Field("loopbase", &UIJumpTween::loopbase)
      .Field("scaleX", &UIJumpTween::scaleX)
      .Field("scaleY", &UIJumpTween::scaleY)
      .Field("hight", &UIJumpTween::hight)
      .Field("active", &UIJumpTween::active);
}

void UIJumpTween::Start() {
  _rect = engine::Handle<engine::RectTransform>(GetGameObject().GetRectTransform());
  // Overwrites any `timer` value loaded from the scene.
  timer = delayTime;
}

void UIJumpTween::Update() {
  // Switching `active` off freezes the countdown, which later resumes where it stopped; a hop
  // already started plays on.
  if (!active) return;
  timer -= GetTime().DeltaTime();
  if (timer <= 0.0f) {
    // The overshoot is dropped: at -0.04 the timer returns to 3.0, not 2.96.
    timer = loopbase;
    Hop();
  }
}

void UIJumpTween::Hop() {
  engine::RectTransform* rect = _rect.Get();
  if (!rect) return;
  using engine::Ease;
  namespace tw = engine::tween;
  const engine::Vector3 stretched{scaleX, scaleY, 1.0f};
  const engine::Vector3 one{1.0f, 1.0f, 1.0f};
  // Each step begins where the previous step's position animation ends (0.3, 0.5, 0.8 s).
  auto seq = tw::NewSequence(GetEngine());
  // The relative moves cancel out (+80, -80, +80, -80), returning the element to its starting
  // height. The last scale ends at 1.1 s, so a shorter `loopbase` would overlap two sequences.
  seq->Insert(0.0f, tw::Scale(*rect, stretched, 0.3f)->SetEase(Ease::OutQuad))
      ->Insert(0.0f, tw::AnchorPosY(*rect, hight, 0.3f)->SetEase(Ease::OutQuad)->SetRelative())
      ->Insert(0.3f, tw::Scale(*rect, one, 0.2f)->SetEase(Ease::OutBack))
      ->Insert(0.3f, tw::AnchorPosY(*rect, -hight, 0.2f)->SetEase(Ease::Linear)->SetRelative())
      ->Insert(0.5f, tw::Scale(*rect, stretched, 0.3f)->SetEase(Ease::OutQuad))
      ->Insert(0.5f, tw::AnchorPosY(*rect, hight, 0.3f)->SetEase(Ease::OutQuad)->SetRelative())
      ->Insert(0.8f, tw::Scale(*rect, one, 0.3f)->SetEase(Ease::OutBack))
      ->Insert(0.8f, tw::AnchorPosY(*rect, -hight, 0.2f)->SetEase(Ease::Linear)->SetRelative());
  seq->SetLink(engine::ObjectHandle(this));
}

}  // namespace ui
