/*
 * Builds a throwaway device folder, boots the engine against it and advances the game by fixed
 * steps, so waits are counted in frames and not in wall time. SetUp fills the folder and publishes
 * the stores through process-wide pointers, which a run begun by StartGame then shares with the
 * next one. The lookup, press and wait helpers all go through the driver, so they need a run in
 * progress. TearDown also puts back the process-wide state, since later tests may share the
 * process.
 */
#include "tests/e2e/support/MainSceneE2e.h"

#include <fstream>
#include <stdlib.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/components/GameComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/effects/EffectsComponents.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/shell/UiText.h"
#include "platform/network/NetworkStatus.h"
#include "reward/currency/RdmSdkManager.h"
#include "sdk/orvel/Orvel.h"
#include "sdk/orvel/OrvelBase.h"
#include "sdk/rdm/RdmSdk.h"
#include "tests/game/controller/RefusingLoopbackUrl.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = TP_SOURCE_DIR;

}  // namespace

// A failed ASSERT returns from this function only and can leave members unset, so an overriding
// SetUp has to check for fatal failures before it uses services or the stores.
void MainSceneE2e::SetUp() {
  char tmpl[] = "/tmp/main-scene-e2e-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so the template has to be a writable array.
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  dir = tmpl;
  fs::create_directories(dir / "assets");
  fs::create_directories(dir / "data");
  // The attribution stand-in answers organic at once; the ad network fills quickly.
  setenv("TP_ATTRIBUTION_DELAY", "0", 1);
  // Values inherited from the shell that runs the tests would otherwise change the outcome.
  unsetenv("TP_ATTRIBUTION_MEDIA_SOURCE");
  unsetenv("TP_ATTRIBUTION_FAIL");
  setenv("TP_AD_LATENCY", "0.1", 1);
  // The shipped streaming assets; StartLogService moves the log endpoints to the test's service.
  for (const auto& entry : fs::directory_iterator(kRoot / "content" / "StreamingAssets"))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), dir / "assets" / entry.path().filename());
  // Until a test starts its own log service, uploads go to a port that refuses them, never to
  // one running on the shipped port (a local play session).
  const std::string refusedLogs = game::testing::RefusingLoopbackUrl() + "/logstores/sdklog/track";
  // Written after the copy loop: copy_file without an overwrite option fails on an existing
  // target. The stream is a temporary, so the file is flushed and closed at the end of this
  // statement.
  std::ofstream(dir / "assets" / "LogSettings.json")
      << nlohmann::json{{"postUrl", refusedLogs}, {"chnPostUrl", refusedLogs}}.dump();
  OrvelNS::OrvelBase::SetStreamingAssetsRoot((dir / "assets").string());
  aesKey = RdmNS::RdmSdk::Settings().aesKey;
  // 16 bytes is the length of an AES-128 key.
  ASSERT_EQ(aesKey.size(), 16u);
  // The redeem service decrypts with the same key the game ships with.
  services.emplace(aesKey);

  prefs = std::make_unique<engine::Prefs>(dir / "data" / "prefs.sqlite");
  engine::Prefs::SetShared(prefs.get());
  auto opened = engine::DataFolder::Open(dir / "data");
  ASSERT_TRUE(opened) << opened.error();
  folder.emplace(std::move(opened).value());
  // The address shared is that of the member, which lasts until TearDown, not that of the local
  // result.
  engine::DataFolder::SetShared(&*folder);
}

// GoogleTest calls this even after a fatal failure in SetUp, so each step has to cope with members
// that were never filled.
void MainSceneE2e::TearDown() {
  StopGame();
  game::LoadUiTexts("etext");
  OrvelNS::OrvelBase::SetStreamingAssetsRoot("");
  platform::NetworkStatus::Force(std::nullopt);
  RdmNS::RdmSdk::ReloadSettings();
  // The shared pointers are cleared before the objects behind them are destroyed, so they never
  // dangle.
  engine::Prefs::SetShared(nullptr);
  engine::DataFolder::SetShared(nullptr);
  prefs.reset();
  folder.reset();
  services.reset();
  std::error_code ec;
  // dir is still empty when mkdtemp failed. The error code overload keeps a failed removal from
  // throwing.
  if (!dir.empty()) fs::remove_all(dir, ec);
}

void MainSceneE2e::StartLogService() {
  services->StartLogs();
  // The service has to be started first, because its port is picked at start and LogTrackUrl
  // throws before that.
  std::ofstream(dir / "assets" / "LogSettings.json")
      << nlohmann::json{{"postUrl", services->LogTrackUrl()}, {"chnPostUrl", services->LogTrackUrl()}}.dump();
}

void MainSceneE2e::StartRedeemService(const fs::path& rules) {
  StartRedeemService(RedeemOptions{.rules = rules});
}

void MainSceneE2e::StartRedeemService(RedeemOptions options) {
  services->StartRedeem(std::move(options));
  // A restart made on services directly, such as MoveRedeemClock, does not pass here and leaves
  // the SDK on the earlier URL.
  RdmNS::RdmSdk::SetSettings({services->Redeem().Url(), aesKey});
}

// The game's start: the engine's subsystems, the ads facade and "main".
void MainSceneE2e::StartGame() {
  // Keeps the result independent of the host's own connection; TearDown lifts it.
  platform::NetworkStatus::Force(platform::NetworkReachability::ViaLocalArea);
  driver = std::make_unique<engine::TestDriver>(kDt);
  engine::Engine& e = driver->engine;
  engine::RenderOptions render;
  render.headless = true;
  render.width = 540;
  render.height = 960;
  render.drawUnseenFrames = false;
  // The engine owns the renderer; this pointer is valid only until StopGame.
  renderer = &e.AddSubsystem<engine::Renderer>(e, render);
  engine::InstallUi(e);
  engine::TweenManager::Of(e);
  engine::InstallEffects(e);
  app::RegisterGameComponents();
  e.CreateGameObject("Orvel")->AddComponent<OrvelNS::Orvel>();
  engine::ContentLibrary& content = engine::ContentLibrary::Of(e);
  content.InstallSceneLoader();
  ASSERT_TRUE(content.LoadScene("main"));
  driver->StepFrame();
}

// Returns at once without a run, so a test can stop the game itself and TearDown can still call
// this.
void MainSceneE2e::StopGame() {
  if (!driver) return;
  // The objects go first: they hold SDK state and the run's statics.
  std::vector<engine::Handle<engine::GameObject>> roots;
  // The roots are gathered as handles first, because destroying objects while walking Roots()
  // would change the list being walked.
  for (auto* scene : {&driver->engine.PersistentScene(), &driver->engine.ActiveScene()})
    for (const auto& go : scene->Roots()) roots.emplace_back(go.get());
  // Destroying one root may take another with it; its handle then gives null and is skipped.
  for (auto& go : roots)
    if (engine::GameObject* g = go.Get()) engine::DestroyImmediate(g);
  driver.reset();
  renderer = nullptr;
  // These statics outlive the engine, so they are reset for the next StartGame in the same
  // process.
  OrvelNS::Orvel::ResetRunState();
  reward::RdmSdkManager::ResetForTests();
}

// Gives up after 4000 frames, 200 seconds of game time at 0.05 each, and then returns the
// undecided status, so callers have to compare the result.
RdmNS::RdmStatus MainSceneE2e::WaitForDecision() {
  driver->StepUntil(
      [] {
        const auto s = RdmNS::RdmApi::GetRdmStatus();
        return s == RdmNS::RdmStatus::RDM_OPEN || s == RdmNS::RdmStatus::RDM_CLOSE;
      },
      4000);
  return RdmNS::RdmApi::GetRdmStatus();
}

// Allows 6.0 / 0.05 = 120 frames. A missing panel counts as loaded too, since Shown is false for
// it.
bool MainSceneE2e::WaitUntilLoaded() {
  return driver->StepUntil([&] { return !Shown("Canvas/LoadingPanel"); }, int(6.0 / kDt));
}

bool MainSceneE2e::WatchVideo(const std::function<void()>& start) {
  // Read before start runs, so a video counted during the call itself is noticed as well.
  const int before = RdmNS::RdmApi::GetShowAdNumber();
  start();
  const bool watched =
      driver->StepUntil([&] { return RdmNS::RdmApi::GetShowAdNumber() > before; }, int(20.0 / kDt));
  driver->StepSeconds(2.0);  // the ad closes
  return watched;
}

engine::GameObject* MainSceneE2e::Find(const std::string& path) {
  return driver->engine.FindByPath(path);
}

// False for a missing object as well as for one hidden by itself or by a parent, so a mistyped
// path looks like a hidden object.
bool MainSceneE2e::Shown(const std::string& path) {
  engine::GameObject* go = Find(path);
  return go && go->ActiveInHierarchy();
}

engine::Button* MainSceneE2e::ButtonAt(const std::string& path) {
  engine::GameObject* go = Find(path);
  return go ? go->GetComponent<engine::Button>() : nullptr;
}

std::string MainSceneE2e::TextAt(const std::string& path) {
  engine::GameObject* go = Find(path);
  engine::Text* t = go ? go->GetComponent<engine::Text>() : nullptr;
  // The note carries the path, so a failed comparison in a test shows which lookup went wrong.
  return t ? t->text : "<no text at " + path + ">";
}

// The ASSERTs end only this helper; the calling test goes on unless it checks for fatal failures.
void MainSceneE2e::Press(const std::string& path) {
  engine::Button* b = ButtonAt(path);
  ASSERT_NE(b, nullptr) << path;
  ASSERT_TRUE(b->IsInteractable()) << path;
  b->Press();
  driver->StepSeconds(0.6);
}

void MainSceneE2e::Type(const std::string& path, const std::string& text) {
  engine::GameObject* go = Find(path);
  ASSERT_NE(go, nullptr) << path;
  go->GetComponent<engine::InputField>()->SetText(text);
}

fs::path MainSceneE2e::Shot(const std::string& name) {
  const char* keep = std::getenv("TP_KEEP_SHOTS");
  // An empty TP_KEEP_SHOTS counts as unset. The file then lies in the device folder and is gone
  // after TearDown.
  const fs::path file = keep && *keep ? fs::path(keep) / (name + ".png") : dir / (name + ".png");
  EXPECT_TRUE(renderer->SaveScreenshot(file));
  return file;
}

}  // namespace e2e
