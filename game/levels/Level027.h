#pragma once
// Stop the spinning pointer inside the first quadrant. `roter` turns at 270 degrees/s; a click
// stops it 0.2 s later (timer), and the angle then, normalised into [0, 360), must lie strictly
// between 0 and 90. Otherwise the wrong mark shows and 1 s later (timer) the pointer starts
// again from 0.

#include "game/levels/LevelScript.h"

namespace game {

class Level027 : public LevelScript {
 public:
  static constexpr float kDegreesPerSecond = 270.0f;
  static constexpr float kStopDelay = 0.2f;
  static constexpr float kResetSeconds = 1.0f;
  ObjectRef roter, wrong;
  bool isStop = false;

  void onStopBtnClk();
  // ((a mod 360) + 360) mod 360 with the remainder keeping the sign of `a`.
  static float NormalizeAngle(float degrees);
  // Strictly inside (0, 90) after normalising.
  static bool InFirstQuadrant(float degrees);

  static void Register(engine::TypeBuilder<Level027>& t);
  std::string TypeName() const override { return "Level027"; }

 protected:
  void Update() override;

 private:
  void Stop();
  bool _stopPending = false;
};

}  // namespace game
