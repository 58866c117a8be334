#pragma once
// A test engine with a preference store of its own in a temporary file (reopened to check what
// persisted), silent audio and a haptics device that records what it played.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/TestDriver.h"
#include "engine/input/DeviceSensors.h"
#include "engine/prefs/Prefs.h"
#include "game/shell/services/VibratorManager.h"

namespace game::testing {

class RecordingHaptics : public engine::Haptics {
 public:
  explicit RecordingHaptics(std::vector<engine::HapticKind>& played) : _played(played) {}
  bool Available() const override { return true; }
  void Play(engine::HapticKind kind) override { _played.push_back(kind); }

 private:
  std::vector<engine::HapticKind>& _played;
};

class ServicesFixture : public ::testing::Test {
 protected:
  ServicesFixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    _file = std::filesystem::temp_directory_path() /
            ("tp-services-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
             std::to_string(::getpid()) + ".db");
    std::filesystem::remove(_file);
    ReopenPrefs();
    VibratorManager::OnSwitch.clear();
    VibratorManager::ForgetSwitch();  // the store of this test decides
    driver = std::make_unique<engine::TestDriver>();
    Prepare(*driver);
  }
  ~ServicesFixture() override {
    driver.reset();
    VibratorManager::OnSwitch.clear();
    engine::Prefs::SetShared(nullptr);
    prefs.reset();
    std::filesystem::remove(_file);
  }

  // As after a restart of the game: the store is read back from its file.
  void ReopenPrefs() {
    engine::Prefs::SetShared(nullptr);
    prefs.reset();
    prefs = std::make_unique<engine::Prefs>(_file);
    engine::Prefs::SetShared(prefs.get());
  }
  // A fresh engine on the same store.
  void Restart() {
    driver.reset();
    ReopenPrefs();
    driver = std::make_unique<engine::TestDriver>();
    Prepare(*driver);
  }

  engine::Engine& E() { return driver->engine; }

  std::unique_ptr<engine::Prefs> prefs;
  std::unique_ptr<engine::TestDriver> driver;
  std::vector<engine::HapticKind> played;

 private:
  void Prepare(engine::TestDriver& d) {
    engine::AudioSystem::Of(d.engine).SetSilent(true);
    engine::DeviceSensors::Of(d.engine).SetHaptics(std::make_unique<RecordingHaptics>(played));
  }
  std::filesystem::path _file;
};

}  // namespace game::testing
