#pragma once
// What the ten pin-and-coin scripts share. They sit on the live copy of a playfield made by the
// LevelSet on their parent, beside the CorrectManager they report to, and turn the props'
// counters and states into success or failure; they move nothing themselves (LevelP01's coins
// aside).
//
// Failure (Wrong): the mark shows, the reset flag is set and, 1 s later (timer), the mark hides,
// the flag clears and the LevelSet rebuilds the playfield, which brings a fresh script. While the
// failure shows, or once passed, neither a second failure nor a success starts: a person dying
// during a coin failure changes nothing.
//
// Each script states its rules through a Rules value; the coin rule compares in floating point,
// so 80 % of 7 coins needs 6.

#include <string>

#include "engine/core/Handle.h"
#include "game/levels/LevelScript.h"
#include "game/toolkit/props/Coins.h"
#include "game/toolkit/props/People.h"
#include "game/toolkit/props/WaterManager.h"

namespace game {

class PinLevel : public LevelScript {
 public:
  // Who the person watch looks at every frame.
  enum class Watch { None, Aim, AimAndGirl };
  struct Rules {
    bool logFailure = true;  // "游戏结束" on Wrong (all but LevelP10)
    bool hideWaterOnCorrect = false;
    bool hideWaterOnWrong = false;     // at once, on Wrong
    bool hideWaterAfterWrong = false;  // 1 s later, before the rebuild (LevelP03)
    Watch watch = Watch::None;
    bool coinRule = false;
    float collectShare = 0.8f;     // collectNum >= share x max: success
    bool logCollected = false;     // "--------->AAAAA" after that success
    float killShare = 0.0f;        // killNum >= share x max: Wrong (0: no such test)
    bool settleWhenEmpty = false;  // LevelP09: no coin left, more collected than burnt wins
  };
  static constexpr double kFailureSeconds = 1.0;

  ObjectRef wrong;
  engine::Handle<Coins> coins;
  engine::Handle<People> aimPeople;
  engine::Handle<People> girlPeople;
  engine::Handle<WaterManager> waterManager;

  explicit PinLevel(Rules rules) : _rules(rules) {}

  // Ignored while the failure shows; hides the water where the level says so, then passes.
  void showCorrect() override;
  // The failure sequence; ignored while one shows or once passed.
  void Wrong();
  // The coin rule; the level data calls it on every change of the coin counters.
  void _cheakCoin();

  const Rules& GetRules() const { return _rules; }

 protected:
  void Update() override;
  // Registers the flags, showCorrect, Wrong, _cheakCoin, wrong and the references the level
  // uses (the `coins` field is left to LevelP01, whose coins are a list).
  template <class T>
  static void RegisterPin(engine::TypeBuilder<T>& t, bool coinGroup, bool people, bool girl, bool water);

 private:
  static bool Dead(const engine::Handle<People>& person);
  void HideWater();
  Rules _rules;
};

}  // namespace game

template <class T>
void game::PinLevel::RegisterPin(engine::TypeBuilder<T>& t, bool coinGroup, bool people, bool girl,
                                 bool water) {
  RegisterBase(t, "_isPassed", "_isReset");
  t.Field("wrong", &PinLevel::wrong);
  t.Method("Wrong", &PinLevel::Wrong).Method("_cheakCoin", &PinLevel::_cheakCoin);
  if (coinGroup) t.Field("coins", &PinLevel::coins);
  if (people) t.Field("aimPeople", &PinLevel::aimPeople);
  if (girl) t.Field("girlPeople", &PinLevel::girlPeople);
  if (water) t.Field("waterManager", &PinLevel::waterManager);
  t.Check([=](const T& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "wrong", c.wrong);
    if (coinGroup) Need(out, "coins", c.coins);
    if (people) Need(out, "aimPeople", c.aimPeople);
    if (girl) Need(out, "girlPeople", c.girlPeople);
    if (water) Need(out, "waterManager", c.waterManager);
  });
}
