/*
 * Settles a level from two sides: Update polls the watched persons, and _cheakCoin weighs the coin
 * counters when called. Both lead to showCorrect or Wrong, where `reset` and `passed` keep one
 * outcome from following another.
 */
#include "game/levels/PinLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/shell/LevelSet.h"

namespace game {

bool PinLevel::Dead(const engine::Handle<People>& person) {
  const People* p = person.Get();
  return p && p->IsDie();
}

void PinLevel::HideWater() {
  if (WaterManager* manager = waterManager.Get()) manager->HideAll();
}

void PinLevel::showCorrect() {
  if (reset) return;
  if (_rules.hideWaterOnCorrect) HideWater();
  LevelScript::showCorrect();
}

void PinLevel::Wrong() {
  // A second failure (or one after success) would rebuild the fresh copy as well.
  if (reset || passed) return;
  SetShown(wrong, true);
  reset = true;
  if (_rules.logFailure) engine::Log::Info("游戏结束");
  if (_rules.hideWaterOnWrong) HideWater();
  engine::GameObject* parent = GetGameObject().Parent();
  // Held as a handle because the set may be gone when the timer fires a second later.
  engine::Handle<LevelSet> levelSet(parent ? parent->GetComponent<LevelSet>() : nullptr);
  AfterTimer(kFailureSeconds, [this, levelSet] {
    if (_rules.hideWaterAfterWrong) HideWater();
    reset = false;
    SetShown(wrong, false);
    // The flag and the mark are restored before this, since ClearGame clears the playfield this
    // script sits on; from here only the local `set` is used.
    if (LevelSet* set = levelSet.Get()) {
      set->ClearGame();
      set->LoadGame();
    }
  });
}

void PinLevel::_cheakCoin() {
  if (!_rules.coinRule || passed || reset) return;
  const Coins* group = coins.Get();
  if (!group) return;
  const float max = static_cast<float>(group->GetMaxCount());
  const auto collected = static_cast<float>(group->collectNum);
  const auto killed = static_cast<float>(group->killNum);
  if (collected >= _rules.collectShare * max) {
    showCorrect();
    if (_rules.logCollected) engine::Log::Info("--------->AAAAA");
  }
  // A tie loses: with no coin left, 3 collected and 3 killed go to Wrong, 4 and 3 to showCorrect.
  if (_rules.settleWhenEmpty && group->currNum <= 0) {
    if (killed < collected) {
      showCorrect();
    } else {
      Wrong();
    }
  }
  if (_rules.killShare > 0.0f && killed >= _rules.killShare * max) Wrong();
}

void PinLevel::Update() {
  if (passed || reset) return;
  // A missing person counts as alive, so an unset reference does not fail the level.
  const bool died = (_rules.watch != Watch::None && Dead(aimPeople)) ||
                    (_rules.watch == Watch::AimAndGirl && Dead(girlPeople));
  if (died) Wrong();
}

}  // namespace game
