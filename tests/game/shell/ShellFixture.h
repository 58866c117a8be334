/*
 * Gives each shell test its own engine driver `d` and its own preference store, and puts the
 * static shell state back to known values. Construction registers the component types, makes
 * `prefs` the shared store and resets `LevelManager`. Destruction detaches the controller and the
 * store before the members they point to are destroyed. Tests that watch the controller call
 * `AddController` and then read the probe's `calls`.
 */
#pragma once
// A headless engine with a memory-only preference store, the component registries the level
// copies need, a recording stand-in for the game controller, and the shell's statics reset.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/TestDriver.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/BuiltinComponents.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShowcase.h"
#include "engine/ui/UiComponents.h"
#include "game/shell/IOrgUIManager.h"
#include "game/shell/LevelManager.h"
#include "game/shell/ShellComponents.h"
#include "ui/PanelComponents.h"

namespace game::testing {

// Records the controller calls with the saved level number each one saw.
class ControllerProbe : public engine::Component, public IOrgUIManager {
 public:
  // Entries keep call order. With 3 saved, a fireworks call is stored as "fireworks@3".
  std::vector<std::string> calls;
  void ShowFireworks() override { calls.push_back("fireworks@" + Saved()); }
  void ShowGamePassPanel() override { calls.push_back("pass@" + Saved()); }

 private:
  // Read at the moment of the call, so a test can tell whether the level was saved before or after
  // the controller was told. A number that was never stored shows as -1.
  static std::string Saved() { return std::to_string(engine::Prefs::Shared().GetInt("savedLevelNum", -1)); }
};

class ShellFixture : public ::testing::Test {
 protected:
  ShellFixture() : d(0.05) {
    engine::RegisterSceneComponents();
    engine::RegisterUiComponents();
    engine::RegisterTweenComponents();
    ui::RegisterPanelComponents();
    RegisterShellComponents();
    engine::Prefs::SetShared(&prefs);
    engine::TweenManager::Of(d.engine);
    // These statics outlive a test, so values left by an earlier one would otherwise leak into
    // this one.
    LevelManager::instance.Reset();
    LevelManager::curLevelNum = 1;
    LevelManager::levelTotalNum = 0;
  }
  ~ShellFixture() override {
    // The body runs while the members still exist, so neither static is left pointing at a dead
    // probe or store.
    IOrgUIManager::SetInstance(nullptr, {});
    engine::Prefs::SetShared(nullptr);
    std::error_code ec;
    // The `error_code` overload reports a failed removal through `ec` instead of throwing out of a
    // destructor.
    std::filesystem::remove_all(_prefsDir, ec);
  }

  ControllerProbe* AddController() {
    auto* probe = d.engine.CreateGameObject("OrgUIManager")->AddComponent<ControllerProbe>();
    IOrgUIManager::SetInstance(probe, engine::ObjectHandle(probe));
    return probe;
  }

  // Combines the process id with a counter, so parallel test processes and successive fixtures in
  // one process do not share a store. In process 4242 the first two names end in "4242-1" and
  // "4242-2".
  static std::filesystem::path PrefsDir() {
    static int n = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("shell-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    std::filesystem::create_directories(dir);
    return dir;
  }

  engine::TestDriver d;
  // Must stay declared before `prefs`, whose initialiser uses this path; members are initialised
  // in declaration order.
  std::filesystem::path _prefsDir = PrefsDir();
  engine::Prefs prefs{_prefsDir / "prefs.db"};
};

}  // namespace game::testing
