#pragma once
// A self-timed coin (the bonus level's key flight): runs once from start over the middle point
// to the end as its timer goes from 0 to 1, faster for later siblings (index x 0.1 + 1), runs
// returnAction on arrival, then pops (scale 2, fade out in 0.3 s) and deactivates.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class CoinTween : public engine::Component {
 public:
  float timer = 1.0f;
  engine::Vector3 startPos;
  engine::Vector3 endPos;  // the curve's middle point
  engine::Vector3 targetPos;
  int index = 0;
  engine::Handle<engine::Image> image;
  std::function<void()> returnAction;

  static engine::Vector3 GetBezierPos(float t, engine::Vector3 start, engine::Vector3 middle, engine::Vector3 end);
  void Move(engine::Vector3 start, engine::Vector3 middle, engine::Vector3 end, std::function<void()> completion);

  static void Register(engine::TypeBuilder<CoinTween>& t);
  std::string TypeName() const override { return "CoinTween"; }

 private:
  void Awake() override;
  void Update() override;
};

}  // namespace reward
