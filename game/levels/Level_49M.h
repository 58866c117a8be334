#pragma once
// Lay the phone flat: the objects fall at 50 a second and wrap from below -501 up by 880 until
// the phone lies face up (z < -0.6, x and y within 0.3), which stops them and solves. A wrong
// move stops them too, and laying the phone flat still solves afterwards.

#include "game/levels/MovingFigureLevel.h"

namespace game {

class Level_49M : public MovingFigureLevel {
 public:
  static constexpr int kFallingThings = 11;
  static constexpr float kFallSpeed = 50.0f;
  static constexpr float kBottom = -501.0f;
  static constexpr float kWrap = 880.0f;

  Level_49M() { _isFall = true; }
  void Rest() override;

  static void Register(engine::TypeBuilder<Level_49M>& t);
  std::string TypeName() const override { return "Level_49M"; }

 protected:
  void Update() override;
  void LateUpdate() override;
};

}  // namespace game
