#pragma once
// A pin at any angle that slides out once along its own direction (cos θ, sin θ), θ being its
// local z rotation in [0°, 360°). A tap slides it; a drag report slides it when its movement
// (dx, dy), taken as degrees, exceeds the direction in radians on either axis:
// dx·π/180 > cos θ or dy·π/180 > sin θ. A smaller drag leaves the pin usable.

#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class GradientPin : public engine::Component, public engine::IDragHandler {
 public:
  float pinMoveDis = 1600.0f;  // anchored-position units
  float pinMoveDur = 1.0f;
  engine::Event<> finishDo;

  bool IsMoved() const { return _isMoved; }
  // θ in degrees, [0, 360).
  float Angle() const;
  void onClick();
  void OnDrag(engine::PointerEventData& data) override;
  // The drag rule on one report, y up.
  bool DragSlides(float dx, float dy) const;

  std::string TypeName() const override { return "GradientPin"; }
  static void Register(engine::TypeBuilder<GradientPin>& t);

 protected:
  void Awake() override;

 private:
  void Slide();
  bool _isMoved = false;
};

}  // namespace game
