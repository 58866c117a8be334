#pragma once
// Do not walk, do not jump: holding right walks the figure at 200 a second and past x = -50 it
// falls off the right edge; holding left, past x = -425 it falls off the left edge; the jump
// lands it in the pit. Each ends, after its 1 s tween, in a wrong move. Only dragging the
// figure to the goal solves.

#include "game/levels/MovingFigureLevel.h"

namespace game {

class Level047M : public MovingFigureLevel {
 public:
  static constexpr float kSpeed = 200.0f;
  static constexpr float kRightEdge = -50.0f;
  static constexpr float kLeftEdge = -425.0f;
  static constexpr engine::Vector2 kFallRight{318.0f, -1316.0f};
  static constexpr engine::Vector2 kFallLeft{-743.0f, -1201.0f};
  static constexpr engine::Vector2 kJumpTo{64.0f, -1375.0f};

  bool _isRDown = false;
  bool _isLDown = false;

  void onRBtnDown() { _isRDown = true; }
  void onRBtnUp() { _isRDown = false; }
  void onLBtnDown() { _isLDown = true; }
  void onLBtnUp() { _isLDown = false; }
  void onJumpBtnClk();
  void Rest() override;

  static void Register(engine::TypeBuilder<Level047M>& t);
  std::string TypeName() const override { return "Level047M"; }

 protected:
  void Update() override;

 private:
  void Fall(engine::Vector2 to);
};

}  // namespace game
