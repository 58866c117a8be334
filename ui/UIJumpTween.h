#pragma once
// An attention hop for a UI element: `delayTime` seconds after it starts, and then every
// `loopbase` seconds (counted from the start of the previous hop), it hops twice with a
// squash and stretch. One hop sequence lasts 1.0 s:
//   0.0  stretch to (scaleX, scaleY) and rise by hight, 0.3 s, out-quad
//   0.3  back to scale 1 (0.2 s, out-back) and fall by hight (0.2 s, linear)
//   0.5  as at 0.0
//   0.8  back to scale 1 (0.3 s, out-back) and fall by hight (0.2 s, linear)
// Heights are relative to where the element is when each step begins.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Sequence.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace ui {

class UIJumpTween : public engine::Component {
 public:
  float timer = 0.0f;
  float delayTime = 2.0f;
  float loopbase = 3.0f;
  float scaleX = 0.8f;
  float scaleY = 1.15f;
  float hight = 80.0f;
  bool active = true;

  static void Register(engine::TypeBuilder<UIJumpTween>& t);
  std::string TypeName() const override { return "UIJumpTween"; }

 private:
  void Start() override;
  void Update() override;
  void Hop();

  engine::Handle<engine::RectTransform> _rect;
};

}  // namespace ui
