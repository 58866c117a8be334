/*
 * Exercises the vibration switch and the haptics it gates, using a recording device that appends
 * each played kind to the fixture's list. The switch is static state backed by the preference
 * store, so it outlives a manager and an engine; tests that care where its value comes from set
 * the static or the store by hand first. Trigger has two forms, one that relies on a live manager
 * to reach an engine and one that is handed the engine.
 */
#include "game/shell/services/VibratorManager.h"

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/game/services/ServicesFixture.h"

namespace game {
namespace {

class VibratorManagerTest : public testing::ServicesFixture {
 protected:
  VibratorManager* Create() { return E().CreateGameObject("Vibrator")->AddComponent<VibratorManager>(); }
};

TEST_F(VibratorManagerTest, FreshInstallIsOnAndEveryKindPlaysItsHaptic) {
  VibratorManager::vibratorEnable = false;  // whatever a previous run left: the store decides
  Create();
  EXPECT_TRUE(VibratorManager::VibratorEnable());
  engine::LogCapture log;
  for (int kind = 0; kind <= 6; ++kind) VibratorManager::Trigger(kind);
  ASSERT_EQ(played.size(), 7u);
  for (int kind = 0; kind <= 6; ++kind) {
    // The kind number is cast straight to the enum, so the order of HapticKind's values is part of
    // the contract with callers.
    EXPECT_EQ(played[static_cast<size_t>(kind)], static_cast<engine::HapticKind>(kind));
    EXPECT_EQ(log.Count("[VibratorManager]:Trigger" + std::to_string(kind)), 1u) << kind;
  }
  // Out of the table: nothing plays.
  VibratorManager::Trigger(E(), 7);
  VibratorManager::Trigger(E(), -1);
  EXPECT_EQ(played.size(), 7u);
}

TEST_F(VibratorManagerTest, SwitchIsStoredToldAndSilencesTrigger) {
  Create();
  std::vector<bool> told;
  // OnSwitch is static and this callback captures a local, so the fixture empties the list before
  // another test can switch.
  VibratorManager::OnSwitch.push_back([&](bool v) { told.push_back(v); });
  VibratorManager::Switch();
  EXPECT_FALSE(VibratorManager::VibratorEnable());
  EXPECT_EQ(told, std::vector<bool>{false});
  {
    engine::LogCapture log;
    VibratorManager::Trigger(4);
    EXPECT_TRUE(log.Contains("[VibratorManager]:VibratorEnable==False"));
    EXPECT_FALSE(log.Contains("[VibratorManager]:Trigger4"));
    EXPECT_TRUE(played.empty());
  }

  // A restart reads the stored switch back.
  Restart();
  // The static is set to the opposite of the stored 0, so the false read below can only come from
  // the store.
  VibratorManager::vibratorEnable = true;
  EXPECT_EQ(prefs->GetInt(VibratorManager::kPrefKey, -1), 0);
  Create();
  EXPECT_FALSE(VibratorManager::VibratorEnable());
  VibratorManager::SetVibratorEnable(true);
  ReopenPrefs();
  EXPECT_EQ(prefs->GetInt(VibratorManager::kPrefKey, -1), 1);
}

TEST_F(VibratorManagerTest, BindEventTellsTheNewCallbackAtOnce) {
  Create();
  VibratorManager::SetVibratorEnable(false);
  std::vector<bool> first, second;
  VibratorManager::BindEvent([&](bool v) { first.push_back(v); });
  EXPECT_EQ(first, std::vector<bool>{false});
  VibratorManager::BindEvent([&](bool v) { second.push_back(v); });
  EXPECT_EQ(second, std::vector<bool>{false});
  VibratorManager::Switch();
  // The first entry came from binding, the second from the switch going from off to on.
  EXPECT_EQ(second, (std::vector<bool>{false, true}));
  EXPECT_EQ(first.back(), true);
}

// The form without an engine logs and returns when no manager is alive, instead of using the
// destroyed engine.
TEST_F(VibratorManagerTest, TriggerWithoutALiveManagerPlaysNothing) {
  Create();
  Restart();  // the manager went with its engine
  engine::LogCapture log;
  VibratorManager::Trigger(4);
  EXPECT_TRUE(played.empty());
  EXPECT_TRUE(log.Contains("no engine to play haptic 4 on"));
  // The engine-taking form needs no manager at all.
  VibratorManager::Trigger(E(), 4);
  EXPECT_EQ(played, std::vector<engine::HapticKind>{engine::HapticKind::Success});
}

TEST_F(VibratorManagerTest, WithoutAManagerTheStoredSwitchStillHolds) {
  prefs->SetInt(VibratorManager::kPrefKey, 0);
  // Dropping the remembered value makes the next Trigger read the 0 just written to the store.
  VibratorManager::ForgetSwitch();
  engine::LogCapture log;
  VibratorManager::Trigger(E(), 5);
  EXPECT_TRUE(played.empty());
  EXPECT_TRUE(log.Contains("[VibratorManager]:VibratorEnable==False"));
}

}  // namespace
}  // namespace game
