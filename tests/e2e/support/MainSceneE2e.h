#pragma once
// The base of the end-to-end suites that play the real main scene, headless, against the real
// services: a throwaway device (the shipped streaming assets, a data folder and a preference
// store that outlive one run of the game), the services of e2e::Services pointed at by the
// game, and one run of the game at a time with its stepped engine.
//
//   class MySuite : public e2e::MainSceneE2e {};
//   TEST_F(MySuite, Something) {
//     StartLogService();
//     StartRedeemService();
//     StartGame();
//     ASSERT_EQ(WaitForDecision(), RdmNS::RdmStatus::RDM_OPEN);
//     ASSERT_TRUE(WaitUntilLoaded());
//     ...
//   }

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TestDriver.h"
#include "engine/files/DataFolder.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "sdk/rdm/RdmApi.h"
#include "tests/e2e/support/Services.h"

namespace e2e {

class MainSceneE2e : public ::testing::Test {
 protected:
  static constexpr double kDt = 0.05;

  void SetUp() override;
  void TearDown() override;

  // The log service, with the game's log settings pointing at it.
  void StartLogService();
  // The redeem service on `rules`, with the game's reward SDK pointing at it.
  void StartRedeemService(const std::filesystem::path& rules = ShippedRules());
  void StartRedeemService(RedeemOptions options);

  // One run of the game: the device's stores stay, everything else is new. StopGame ends it
  // (TearDown does when a run is left).
  void StartGame();
  void StopGame();

  // Steps until the reward SDK has decided open or closed (network round trips, retry waits).
  RdmNS::RdmStatus WaitForDecision();
  // The loading panel covers the screen for its first seconds whatever the mode decided.
  bool WaitUntilLoaded();
  // Runs `start`, which should show a rewarded video, and steps until it was watched to its end
  // and has closed; false when no video was counted.
  bool WatchVideo(const std::function<void()>& start);

  engine::GameObject* Find(const std::string& path);
  bool Shown(const std::string& path);
  engine::Button* ButtonAt(const std::string& path);
  // The text of the Text component at `path`, or a note that there is none.
  std::string TextAt(const std::string& path);
  // Presses the interactable button at `path` and lets the panels' pop transitions run.
  void Press(const std::string& path);
  // Sets the text of the input field at `path`, as typed.
  void Type(const std::string& path, const std::string& text);
  // Saves the current frame as NAME.png, under TP_KEEP_SHOTS when set; returns the file.
  std::filesystem::path Shot(const std::string& name);

  std::filesystem::path dir;  // the device: assets/ (streaming assets) and data/
  std::string aesKey;         // the key the game ships with
  std::optional<Services> services;
  std::unique_ptr<engine::Prefs> prefs;
  std::optional<engine::DataFolder> folder;
  std::unique_ptr<engine::TestDriver> driver;
  engine::Renderer* renderer = nullptr;
  engine::LogCapture capture;
};

}  // namespace e2e
