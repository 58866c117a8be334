/*
 * Moves one coin along a quadratic Bezier curve and reports its landing. Move stores the three
 * points and the callback and resets the timer; Update then advances the timer to 1, places the
 * coin exactly on the end point, runs the callback and starts the closing pop.
 */
#include "reward/currency/collect/CoinTween.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "reward/currency/collect/Bezier.h"

namespace reward {

void CoinTween::Register(engine::TypeBuilder<CoinTween>& t) { t.Field("image", &CoinTween::image); }

engine::Vector3 CoinTween::GetBezierPos(float t, engine::Vector3 start, engine::Vector3 middle, engine::Vector3 end) {
  return QuadraticBezier(t, start, middle, end);
}

void CoinTween::Awake() {
  // The sibling index sets the speed in Update: index 5 gives a factor of 1.5, so that flight
  // takes about 0.67 s instead of 1 s.
  index = static_cast<int>(GetTransform().GetSiblingIndex());
  if (!image) image = engine::Handle<engine::Image>(GetGameObject().GetComponent<engine::Image>());
}

void CoinTween::Move(engine::Vector3 start, engine::Vector3 middle, engine::Vector3 end,
                     std::function<void()> completion) {
  startPos = start;
  endPos = middle;
  targetPos = end;
  returnAction = std::move(completion);
  timer = 0.0f;
  GetGameObject().SetActive(true);
  GetTransform().SetLocalScale({1, 1, 1});
  GetTransform().SetPosition(start);
  if (engine::Image* img = image.Get()) img->color = engine::Color::White();
}

void CoinTween::Update() {
  if (timer >= 1.0f) return;
  GetTransform().SetPosition(GetBezierPos(timer, startPos, endPos, targetPos));
  timer = std::min(timer + GetTime().DeltaTime() * (static_cast<float>(index) * 0.1f + 1.0f), 1.0f);
  if (timer < 1.0f) return;
  GetTransform().SetPosition(targetPos);
  // Moved out and cleared before the call, so a callback that invokes Move can store a new one.
  auto done = std::move(returnAction);
  returnAction = nullptr;
  if (done) done();
  engine::Handle<CoinTween> self(this);
  if (engine::Image* img = image.Get()) engine::tween::ColorTo(*img, engine::Color(1, 1, 1, 0), 0.3f);
  engine::tween::Scale(GetTransform(), 2.0f, 0.3f)->OnComplete([self] {
    // Move resets the timer to 0, so a coin sent off again during its pop is not hidden.
    if (CoinTween* c = self.Get(); c && c->timer >= 1.0f) c->GetGameObject().SetActive(false);
  });
}

}  // namespace reward
