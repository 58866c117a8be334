#pragma once
// The swap-and-combine levels: objects that turn over into their partner on a tap or a double
// tap, combined with a drag onto a target.
//
//   Level022  turn the blue object over and bring the cloud to the sun (rain); both done shows
//             `huzi` and solves. A cloud released 80 or more from the sun, and the sun on every
//             release, tween back to their start over 0.3 s.
//   Level023  turn the red object over and release the lamp within 300 of `rz`, in either
//             order: `hand` shows and the level is solved. The lamp stays where it is released.
//   Level026  place `you` within 200 of `youTar`, then tap the imposter: the taps always swap
//             rz->rc and bz->bd; placed solves, else the wrong mark shows and 1 s later (timer)
//             everything is put back and `you` jumps to its start.

#include "game/levels/LevelScript.h"

namespace game {

class Level022 : public LevelScript {
 public:
  static constexpr float kRainDistance = 80.0f;
  ObjectRef yf, bf, rf, yz, bz, rz;
  ObjectRef cloud, sun, rain, huzi;
  bool isRain = false;
  bool isBlueTurned = false;

  void onYfDoubleTap();
  void onBfDoubleTap();
  void onRfDoubleTap();
  void onCloudDragEnd();
  void onSunDragEnd();

  static void Register(engine::TypeBuilder<Level022>& t);
  std::string TypeName() const override { return "Level022"; }

 protected:
  void Awake() override;

 private:
  void Check();
};

class Level023 : public LevelScript {
 public:
  static constexpr float kLampDistance = 300.0f;
  ObjectRef yz, bz, rz, yf, bf, rf;
  ObjectRef lamp, hand;
  bool isRTap = false;
  bool isLampNear = false;

  void onYTap();
  void onBTap();
  void onRTap();
  void onLampDragEnd();

  static void Register(engine::TypeBuilder<Level023>& t);
  std::string TypeName() const override { return "Level023"; }

 private:
  void Check();
};

class Level026 : public LevelScript {
 public:
  static constexpr float kPlaceDistance = 200.0f;
  static constexpr float kResetSeconds = 1.0f;
  ObjectRef you, youTar, rz, rc, bz, bd, wrong;
  bool isPlaced = false;

  void onYouDragEnd();
  void onImpTap();
  void _reset();

  static void Register(engine::TypeBuilder<Level026>& t);
  std::string TypeName() const override { return "Level026"; }

 protected:
  void Awake() override;
};

}  // namespace game
