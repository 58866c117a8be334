/*
 * Slides a pin out once, by tap or by drag. Awake wires the Button to onClick, while OnDrag puts
 * the pointer's movement to DragSlides; both set the _isMoved latch before calling Slide. Slide
 * raises finishDo as the movement begins, not when the tween ends.
 */
#include "game/toolkit/props/GradientPin.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"

namespace game {

void GradientPin::Awake() {
  engine::Button* button = GetGameObject().GetComponent<engine::Button>();
  if (!button) button = GetGameObject().AddComponent<engine::Button>();
  engine::Handle<GradientPin> self(this);
  button->onClick.AddListener([self] {
    if (GradientPin* p = self.Get()) p->onClick();
  });
}

float GradientPin::Angle() const {
  // fmod keeps the sign of its dividend, so -90 stays -90 and the added turn makes it 270; 450
  // becomes 90.
  float a = std::fmod(GetTransform().LocalRotation(), 360.0f);
  if (a < 0.0f) a += 360.0f;
  return a;
}

bool GradientPin::DragSlides(float dx, float dy) const {
  const float theta = Angle() * engine::kDeg2Rad;
  // At 0° the x test needs a dx above about 57.3, while a small upward dy is enough. At 180° the
  // cosine is -1, so even dx = 0 passes.
  return dx * engine::kPi / 180.0f > std::cos(theta) || dy * engine::kPi / 180.0f > std::sin(theta);
}

void GradientPin::onClick() {
  if (_isMoved) return;
  _isMoved = true;
  Slide();
}

void GradientPin::OnDrag(engine::PointerEventData& data) {
  if (_isMoved) return;
  _isMoved = true;
  // Pointer deltas run y down; the rule is written with y up.
  if (DragSlides(data.delta.x, -data.delta.y))
    Slide();
  else
    _isMoved = false;
}

void GradientPin::Slide() {
  finishDo.Invoke();
  engine::RectTransform* rt = GetGameObject().GetRectTransform();
  // Without a RectTransform the pin still counts as moved and finishDo has been raised.
  if (!rt) return;
  const float theta = Angle() * engine::kDeg2Rad;
  const engine::Vector2 to =
      rt->anchoredPosition + engine::Vector2{std::cos(theta), std::sin(theta)} * pinMoveDis;
  engine::tween::AnchorPos(*rt, to, pinMoveDur);
}

void GradientPin::Register(engine::TypeBuilder<GradientPin>& t) {
  t.Field("pinMoveDis", &GradientPin::pinMoveDis)
      .Field("pinMoveDur", &GradientPin::pinMoveDur)
      .Field("finishDo", &GradientPin::finishDo);
  t.Method("onClick", &GradientPin::onClick);
}

}  // namespace game
