#pragma once
// Keeps a dragged UI element wholly inside its parent's rectangle (a level's root spans the
// level band between the question line and the hint buttons), after every frame's updates, so
// a drag can never carry it over the HUD. A parent smaller than the element centres it.

#include <string>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class LevelBandLimit : public engine::Component {
 public:
  // Moves the element back inside now (it also runs after each frame's updates).
  void Clamp();

  static void Register(engine::TypeBuilder<LevelBandLimit>& t);
  std::string TypeName() const override { return "LevelBandLimit"; }

 private:
  void LateUpdate() override { Clamp(); }
};

}  // namespace game
