#pragma once
// One pooled reward coin: flies from its start over a middle point to an object, following the
// object while it moves, runs its completion on arrival, then pops (scale 2, fade out in
// 0.3 s) and deactivates, which returns it to the coin layer's pool.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class CollectTweenUI : public engine::Component {
 public:
  float tweenTimer = 0.0f;
  float tweenDuration = 0.0f;
  engine::Vector3 startPos;
  engine::Vector3 midPos;
  engine::Handle<engine::Transform> targetTrans;
  int index = 0;
  engine::Handle<engine::Image> image;
  std::function<void()> onComplete;
  // Speed factor; -1 makes it follow the index (index x 0.1 + 1), so later coins land first.
  float accelerate = -1.0f;

  static engine::Vector3 GetBezierPos(float t, engine::Vector3 start, engine::Vector3 middle, engine::Vector3 end);
  void Move(int index, engine::Vector3 start, engine::Vector3 middle, engine::Transform* target, float speedFactor,
            std::function<void()> completion, float duration);
  // Between Move and arrival.
  bool IsFlying() const { return _flying; }

  static void Register(engine::TypeBuilder<CollectTweenUI>& t);
  std::string TypeName() const override { return "CollectTweenUI"; }

 private:
  void Awake() override;
  void Update() override;
  void Arrive();
  engine::Vector3 TargetPosition() const;

  bool _flying = false;
  engine::Vector3 _lastTarget;
};

}  // namespace reward
