#pragma once
// Hold the figure and turn the phone: the figure patrols between about -170 and 170 at 200 a
// second; pressing it stops the patrol, releasing resumes it. Held and with the phone turned
// past y = 0.7 towards upside down, the goal rises to y = 192 (1 s) and the level is solved.

#include "game/levels/MovingFigureLevel.h"

namespace game {

class Level048M : public MovingFigureLevel {
 public:
  static constexpr float kSpeed = 200.0f;
  static constexpr float kTurn = 170.0f;
  static constexpr float kTilt = 0.7f;
  static constexpr float kGoalY = 192.0f;

  bool _isOrder = true;
  bool _isMove = true;

  void onPointerDown() { _isMove = false; }
  void onPointerUp() { _isMove = true; }
  void Rest() override;

  static void Register(engine::TypeBuilder<Level048M>& t);
  std::string TypeName() const override { return "Level048M"; }

 protected:
  void Update() override;
  void LateUpdate() override;
};

}  // namespace game
