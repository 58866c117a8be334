#pragma once
// The real main scene, headless: a stepped engine with the UI, tweens and effects, the ads
// facade on the stand-in ad network, and a preference store in a throwaway data folder that
// survives Restart() (a second engine on the same folder, as a new start of the game would be).
// The redeem and log services are a loopback port that refuses connections, unless a test
// names real ones: services running on the shipped ports (a local play session) change nothing.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/components/GameComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TestDriver.h"
#include "engine/effects/EffectsComponents.h"
#include "engine/effects/EffectsSystem.h"
#include "engine/files/StreamingAssets.h"
#include "engine/input/InputComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/BuiltinComponents.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShowcase.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/bonus/BonusComponents.h"
#include "game/levels/LevelScriptComponents.h"
#include "game/shell/LevelManager.h"
#include "game/shell/ShellComponents.h"
#include "game/shell/TextTable.h"
#include "game/shell/controller/ControllerComponents.h"
#include "game/shell/controller/OrgUIManager.h"
#include "game/shell/controller/RateManager.h"
#include "game/shell/services/ServicesComponents.h"
#include "game/toolkit/ToolkitComponents.h"
#include "platform/ads/AdNetwork.h"
#include "platform/network/NetworkStatus.h"
#include "platform/store/PurchaseButton.h"
#include "platform/store/StoreService.h"
#include "reward/currency/RewardCurrencyComponents.h"
#include "reward/currency/collect/RewardCollectComponents.h"
#include "reward/daily/DailyComponents.h"
#include "reward/redeem/RewardRedeemComponents.h"
#include "sdk/orvel/Orvel.h"
#include "sdk/orvel/OrvelBase.h"
#include "sdk/orvel/RdmSdkAdvertisement.h"
#include "sdk/rdm/RdmSdk.h"
#include "tests/game/controller/RefusingLoopbackUrl.h"
#include "ui/PanelComponents.h"

namespace game::testing {

class MainSceneFixture : public ::testing::Test {
 protected:
  static constexpr double kDt = 0.05;

  // The services the game talks to; a test that wants real ones sets these before Start().
  std::string redeemBaseUrl = RefusingLoopbackUrl();
  std::string logPostUrl = RefusingLoopbackUrl() + "/logstores/sdklog/track";

  MainSceneFixture() {
    static int serial = 0;
    _dataDir = std::filesystem::temp_directory_path() /
               ("controller-test-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::create_directories(_dataDir);
    // Every type the main scene may hold, from the engine up to the reward layer.
    app::RegisterGameComponents();
  }

  ~MainSceneFixture() override {
    Shutdown();
    SetTextResourceRoot({});
    RateManager::openUrl = _defaultOpenUrl;
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
  }

  // Starts the game: opens the store in the data folder, brings up the ads facade and loads
  // "main". `beforeLoad` may seed the store.
  void Start(const std::function<void(engine::Prefs&)>& beforeLoad = {}) {
    OrvelNS::Orvel::ResetRunState();
    platform::NetworkStatus::Force(platform::NetworkReachability::ViaLocalArea);
    platform::StoreService::Shared().Reset();
    LevelManager::instance.Reset();
    LevelManager::curLevelNum = 1;
    UseServices();
    prefs = std::make_unique<engine::Prefs>(_dataDir / "prefs.sqlite");
    engine::Prefs::SetShared(prefs.get());
    if (beforeLoad) {
      beforeLoad(*prefs);
      prefs->Save();
    }
    driver = std::make_unique<engine::TestDriver>(kDt);
    engine::Engine& e = driver->engine;
    if (beforeUi) beforeUi(e);
    engine::InstallUi(e);
    engine::TweenManager::Of(e);
    engine::InstallEffects(e);
    e.CreateGameObject("Orvel")->AddComponent<OrvelNS::Orvel>();
    engine::ContentLibrary& content = engine::ContentLibrary::Of(e);
    content.InstallSceneLoader();
    ASSERT_TRUE(content.LoadScene("main"));
    driver->StepFrame();
    controller = OrgUIManager::instance.Get();
    ASSERT_NE(controller, nullptr);
  }

  // Ends this run (objects first, then the run's statics) and starts a new one on the same
  // data folder.
  void Restart() {
    Shutdown();
    Start();
  }

  void Shutdown() {
    if (driver) {
      // By handle: destroying one root can take others with it (a dialog its button opened).
      std::vector<engine::Handle<engine::GameObject>> roots;
      for (auto* scene : {&driver->engine.PersistentScene(), &driver->engine.ActiveScene()})
        for (const auto& go : scene->Roots()) roots.emplace_back(go.get());
      for (auto& go : roots)
        if (engine::GameObject* g = go.Get()) engine::DestroyImmediate(g);
      driver.reset();
    }
    OrvelNS::Orvel::ResetRunState();
    OrvelNS::OrvelBase::SetStreamingAssetsRoot("");
    RdmNS::RdmSdk::ReloadSettings();
    platform::NetworkStatus::Force(std::nullopt);
    engine::Prefs::SetShared(nullptr);
    prefs.reset();
    controller = nullptr;
  }

  // The shipped streaming assets with the log endpoints moved, and the shipped redeem
  // settings (its key) with the base URL moved.
  void UseServices() {
    auto shipped = engine::StreamingAssets::Locate();
    ASSERT_TRUE(shipped) << shipped.error();
    const std::filesystem::path assets = _dataDir / "assets";
    std::filesystem::create_directories(assets);
    for (const auto& entry : std::filesystem::directory_iterator(shipped.value().Path()))
      if (entry.is_regular_file())
        std::filesystem::copy_file(entry.path(), assets / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    std::ofstream(assets / "LogSettings.json")
        << nlohmann::json{{"postUrl", logPostUrl}, {"chnPostUrl", logPostUrl}}.dump();
    OrvelNS::OrvelBase::SetStreamingAssetsRoot(assets.string());
    RdmNS::RdmSdk::ReloadSettings();
    RdmNS::RdmSettings settings = RdmNS::RdmSdk::Settings();
    settings.baseUrl = redeemBaseUrl;
    RdmNS::RdmSdk::SetSettings(settings);
  }

  // The scene's level list holds `count` levels (the first one repeated past the shipped ones),
  // so that level numbers up to `count` are playable.
  void UseLevelCount(int count) {
    LevelManager* levels = LevelManager::instance.Get();
    ASSERT_NE(levels, nullptr);
    if (levels->levels.empty()) {
      ASSERT_FALSE(levels->levelPrefabs.empty());
      levels->levelPrefabs.resize(static_cast<size_t>(count), levels->levelPrefabs.front());
    } else {
      levels->levels.resize(static_cast<size_t>(count), levels->levels.front());
    }
    LevelManager::levelTotalNum = count;
    const int saved = prefs->GetInt("savedLevelNum", 1);
    LevelManager::curLevelNum = saved >= 1 && saved <= count ? saved : 1;
    levels->InstantiateNewLevel(LevelManager::curLevelNum);
    controller->LoadGameData();
  }

  void Step(double seconds) { driver->StepSeconds(seconds); }
  void Press(const engine::Handle<engine::Button>& button) {
    ASSERT_TRUE(button.Get());
    button->Press();
  }
  engine::GameObject* Find(const std::string& path) { return driver->engine.FindByPath(path); }
  void PressAt(const std::string& path) {
    engine::GameObject* go = Find(path);
    ASSERT_NE(go, nullptr) << path;
    auto* button = go->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    button->Press();
  }
  // A real tap (pointer down and up through the event system) on the centre of a UI object.
  void TapOn(const engine::GameObject& go) {
    engine::RectTransform* rect = go.GetRectTransform();
    ASSERT_NE(rect, nullptr);
    const engine::Canvas* canvas = go.GetComponentInParent<engine::Canvas>(true);
    ASSERT_NE(canvas, nullptr);
    const engine::Rect r = rect->GetRect();
    const engine::Vector2 centre =
        canvas->RootCanvas().LocalToScreen(*rect).TransformPoint({r.x + r.width / 2, r.y + r.height / 2});
    driver->Tap(centre);
  }
  static bool Shown(const engine::Handle<engine::GameObject>& go) {
    return go.Get() && go->ActiveInHierarchy();
  }
  std::string Text(const engine::Handle<engine::Text>& t) { return t.Get() ? t->text : "<null>"; }
  std::string KeysStored() { return prefs->GetString("savedKeyNum", "<none>"); }
  int SavedLevel() { return prefs->GetInt("savedLevelNum", 1); }

  // Lets the stand-in network load a rewarded video.
  void WaitForVideo() {
    ASSERT_TRUE(driver->StepUntil(
        [] {
          return OrvelNS::RdmSdkAdvertisement::instance &&
                 OrvelNS::RdmSdkAdvertisement::instance->HasRewardVideo();
        },
        200));
  }
  // Plays the video that is showing to its reward and close.
  void WatchVideo() {
    auto& network = platform::AdNetwork::Shared();
    ASSERT_TRUE(driver->StepUntil([&] { return network.FullScreen().showing; }, 10));
    ASSERT_TRUE(driver->StepUntil([&] { return !network.FullScreen().showing; }, 400));
    driver->StepFrames(3);  // the reward reaches the game through the main-thread queue
  }

  // Runs on each new engine before the UI is installed (a renderer for screenshots).
  std::function<void(engine::Engine&)> beforeUi;
  std::unique_ptr<engine::Prefs> prefs;
  std::unique_ptr<engine::TestDriver> driver;
  OrgUIManager* controller = nullptr;
  const std::filesystem::path& DataDir() const { return _dataDir; }

 private:
  std::filesystem::path _dataDir;
  std::function<bool(const std::string&)> _defaultOpenUrl = RateManager::openUrl;
};

}  // namespace game::testing
