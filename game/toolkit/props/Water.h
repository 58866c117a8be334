#pragma once
// One particle of a water level: water, or lava (`rock`: deadly to characters, burns coins).
// A water particle that touches a lava particle, neither having reacted yet, neutralises it:
// both are marked, both disappear, and waterCollisionOther is raised (its WaterManager counts).

#include <string>

#include "engine/core/Component.h"
#include "engine/physics/Collision2D.h"
#include "engine/scene/Event.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

enum class WaterType { rock = 0, water = 1 };

class Water : public engine::Component, public engine::ContactHandler {
 public:
  WaterType waterType = WaterType::water;
  bool isCollion = false;
  engine::Event<> waterCollisionOther;

  bool IsCollion() const { return isCollion; }
  WaterType getWaterType() const { return waterType; }
  void SetWaterType(WaterType type) { waterType = type; }
  // This water particle neutralises `lava`.
  void Kill(Water& lava);

  void OnCollisionEnter(const engine::Collision2D& collision) override;
  unsigned StaysWanted() const override { return engine::kNoStays; }

  std::string TypeName() const override { return "Water"; }
  static void Register(engine::TypeBuilder<Water>& t);
};

}  // namespace game
