/*
 * Flies a pooled coin along a curve whose end follows a transform that may move or vanish. Move
 * clears what is left of the last flight and sets _flying; Update advances the coin until its
 * timer reaches the duration, and Arrive runs the completion and then the pop. The coin's inactive
 * state after the pop is what marks it as free to the pool, so the pop may hide it only if no new
 * flight has begun.
 */
#include "reward/currency/collect/CollectTweenUI.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "reward/currency/collect/Bezier.h"

namespace reward {

namespace {
constexpr float kPopScale = 2.0f;
constexpr float kPopSeconds = 0.3f;
}  // namespace

void CollectTweenUI::Register(engine::TypeBuilder<CollectTweenUI>& t) {
  t.Field("tweenDuration", &CollectTweenUI::tweenDuration)
      .Field("accelerate", &CollectTweenUI::accelerate)
      .Field("image", &CollectTweenUI::image);
}

engine::Vector3 CollectTweenUI::GetBezierPos(float t, engine::Vector3 start, engine::Vector3 middle,
                                             engine::Vector3 end) {
  return QuadraticBezier(t, start, middle, end);
}

void CollectTweenUI::Awake() {
  if (!image) image = engine::Handle<engine::Image>(GetGameObject().GetComponent<engine::Image>());
}

void CollectTweenUI::Move(int index_, engine::Vector3 start, engine::Vector3 middle, engine::Transform* target,
                          float speedFactor, std::function<void()> completion, float duration) {
  index = index_;
  startPos = start;
  midPos = middle;
  targetTrans = engine::Handle<engine::Transform>(target);
  // Without a target the curve ends where it began, so the coin swings towards the middle point
  // and back.
  _lastTarget = target ? target->Position() : start;
  accelerate = speedFactor;
  onComplete = std::move(completion);
  tweenDuration = duration;
  tweenTimer = 0.0f;
  // A coin reused while its pop from the previous flight still runs must not be faded later.
  engine::tween::Kill(engine::ObjectHandle(this));
  engine::tween::Kill(engine::ObjectHandle(&GetTransform()));
  if (engine::Image* img = image.Get()) {
    engine::tween::Kill(engine::ObjectHandle(img));
    img->color = engine::Color::White();
  }
  GetGameObject().SetActive(true);
  GetTransform().SetLocalScale({1, 1, 1});
  GetTransform().SetPosition(start);
  // A duration of zero or less arrives at once: the completion runs before Move returns, and
  // Update never divides by that duration.
  _flying = duration > 0.0f;
  if (!_flying) Arrive();
}

engine::Vector3 CollectTweenUI::TargetPosition() const {
  // A target destroyed mid-flight leaves the coin heading for where it was last seen.
  if (engine::Transform* target = targetTrans.Get()) return target->Position();
  return _lastTarget;
}

void CollectTweenUI::Update() {
  if (!_flying) return;
  _lastTarget = TargetPosition();
  GetTransform().SetPosition(GetBezierPos(tweenTimer / tweenDuration, startPos, midPos, _lastTarget));
  // With -1, index 5 gets a factor of 1.5 and covers a 0.6 s flight in 0.4 s, while index 0 needs
  // the full 0.6 s.
  const float factor = accelerate == -1.0f ? static_cast<float>(index) * 0.1f + 1.0f : accelerate;
  tweenTimer = std::min(tweenTimer + GetTime().DeltaTime() * factor, tweenDuration);
  if (tweenTimer >= tweenDuration) Arrive();
}

void CollectTweenUI::Arrive() {
  _flying = false;
  GetTransform().SetPosition(TargetPosition());
  // Taken out first: the completion may start this coin again.
  auto done = std::move(onComplete);
  onComplete = nullptr;
  if (done) done();
  // The completion called Move again, so the pop must not start on a coin that is already on its
  // new way.
  if (_flying) return;
  engine::Handle<CollectTweenUI> self(this);
  if (engine::Image* img = image.Get()) engine::tween::Fade(*img, 0.0f, kPopSeconds);
  engine::tween::Scale(GetTransform(), kPopScale, kPopSeconds)->OnComplete([self] {
    if (CollectTweenUI* coin = self.Get(); coin && !coin->_flying) coin->GetGameObject().SetActive(false);
  });
}

}  // namespace reward
