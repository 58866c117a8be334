#pragma once
// The device-sensor levels. Each has a desktop stand-in: the charger key (C) for Level024,
// key T (or K held) for the shake of Level025, key T (or 3) for the upside-down phone of
// Level032.
//
//   Level024  once a second the battery status is logged; Charging or Full shows `charge0`
//             and solves, then `charge1` blinks (shown while the sine of a phase advancing by
//             3 x frame time is negative). Releasing the charger or the cable returns it over
//             0.3 s, then its own mark shows for 1 s (timer).
//   Level025  hold `honglan` and shake (|acceleration x, y| > 4.0): solved. The same shake
//             while not holding breaks it; 1 s later (timer) everything is back. Key T is a
//             shake, and when not holding also shows the wrong mark.
//   Level032  acceleration y >= 0.95 (upside down) or key T shows `player`, logging y every
//             frame until then; tapping the player solves.

#include <string>

#include "game/levels/LevelScript.h"

namespace game {

class Level024 : public LevelScript {
 public:
  static constexpr float kReadSeconds = 1.0f;
  static constexpr float kMarkSeconds = 1.0f;
  ObjectRef cdb, line, wrong1, wrong2, charge0, charge1;
  float phase = 0.0f;

  void onCdbDragEnd();
  void onLineDragEnd();
  // "Charging", "Full", "Discharging" or "Unknown", as the device reports it now.
  std::string BatteryStatus() const;

  static void Register(engine::TypeBuilder<Level024>& t);
  std::string TypeName() const override { return "Level024"; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Released(const ObjectRef& object, const ObjectRef& mark);
  float _sinceRead = 0.0f;
};

class Level025 : public LevelScript {
 public:
  static constexpr float kShakeG = 4.0f;
  static constexpr float kResetSeconds = 1.0f;
  ObjectRef honglan, purpo, empty, waterArea, wrong;
  bool isHold = false;
  bool isBreak = false;

  void onTapDown();
  void onTapUp();
  void _reset();

  static void Register(engine::TypeBuilder<Level025>& t);
  std::string TypeName() const override { return "Level025"; }

 protected:
  void Update() override;

 private:
  void Shaken(bool byKey);
};

class Level032 : public LevelScript {
 public:
  static constexpr float kUpsideDownY = 0.95f;
  ObjectRef player;
  bool isShow = false;

  void tapPlayer();

  static void Register(engine::TypeBuilder<Level032>& t);
  std::string TypeName() const override { return "Level032"; }

 protected:
  void Update() override;
};

}  // namespace game
