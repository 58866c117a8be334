#pragma once
// A headless reward scene built from the real prefabs: the reward-rules SDK opened from a fake
// server with the configuration below, the currency managers, and the collect layer prefab (the
// per-currency panel manager with the three collect copies, the interstitial lead-in, the flying
// item, choose-four and its slots, the coin layer) under one panel registry. Time is stepped at 60 frames a
// second.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/TestDriver.h"
#include "engine/core/Transform.h"
#include "engine/crypto/WireCipher.h"
#include "engine/files/DataFolder.h"
#include "engine/render/Renderer.h"
#include "engine/scene/BuiltinComponents.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShowcase.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "reward/currency/CurrencyCollectManager.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/currency/RewardCurrencyComponents.h"
#include "reward/currency/collect/RewardCollectComponents.h"
#include "reward/redeem/RewardRedeemComponents.h"
#include "sdk/orvel/RdmSdkAdvertisement.h"
#include "sdk/rdm/RdmApi.h"
#include "sdk/rdm/RdmSdk.h"
#include "tests/sdk/rdm/FakeTransport.h"
#include "tests/sdk/rdm/RdmTestSupport.h"
#include "ui/PanelComponents.h"
#include "ui/RdmReusePanelManager.h"
#include "ui/UIManager.h"

namespace reward::testing {

inline constexpr const char* kKey = "k3yForTests00001";

// PayPal: LevelPP pays without a panel, FlyPP through one (direct); Amazon: FlyAm after a video,
// LevelAM direct. No rule for Level2PP. Every rule always fires (rate 100).
inline constexpr const char* kConfig = R"({
  "isSuccess": true,
  "data": {"mulit_currency": [
    {"currency": "PayPal", "is_float": "1",
     "item_configs": [{"item_name": "Card10", "value": "1000", "item_conditions": []}],
     "pop_rules": [{"name": "event_with_rate", "pick_condition": "nopop", "param": "100", "event": "LevelPP"},
                   {"name": "event_with_rate", "pick_condition": "direct", "param": "100", "event": "FlyPP"}],
     "cash_rule": {"name": "cost_total", "params": [{"param": "0,1,1"}]}},
    {"currency": "Amazon", "is_float": "1",
     "item_configs": [{"item_name": "Gift10", "value": "1000", "item_conditions": []}],
     "pop_rules": [{"name": "event_with_rate", "pick_condition": "ad", "param": "100", "event": "FlyAm"},
                   {"name": "event_with_rate", "pick_condition": "direct", "param": "100", "event": "LevelAM"}],
     "cash_rule": {"name": "cost_total", "params": [{"param": "0,1,1"}]}}
  ]}
})";

class RewardSceneFixture : public RdmNS::test::RdmStoreFixture {
 protected:
  void SetUp() override {
    RdmStoreFixture::SetUp();
    auto folder = engine::DataFolder::Open(Dir() / "data");
    ASSERT_TRUE(folder) << folder.error();
    _folder.emplace(std::move(folder).value());
    engine::DataFolder::SetShared(&*_folder);
    RdmNS::RdmSdk::SetSettings({"http://127.0.0.1:9", kKey});
    transport = std::make_shared<RdmNS::test::FakeTransport>(d.engine);
    const std::string answer = engine::crypto::EncryptToBase64(kConfig, kKey).bytes;
    transport->responder = [answer](const RdmNS::test::SentRequest& r) -> std::optional<engine::HttpResult> {
      if (r.url.ends_with("/mulitConfigV2")) return RdmNS::test::Answer200(answer);
      return RdmNS::test::Refused();
    };
    RdmNS::RdmTransport::SetOverride(transport);

    engine::RegisterSceneComponents();
    engine::RegisterUiComponents();
    engine::RegisterTweenComponents();
    ui::RegisterPanelComponents();
    RegisterRewardCurrencyComponents();
    RegisterRewardCollectComponents();
    RegisterRewardRedeemComponents();  // the collect layer holds the redeem layer
    engine::TweenManager::Of(d.engine);
    CurrencyManager::ResetDisplayState();
    RdmSdkManager::ResetForTests();
    BuildScene();
  }

  void TearDown() override {
    RdmNS::RdmTransport::SetOverride(nullptr);
    engine::DataFolder::SetShared(nullptr);
    RdmNS::RdmSdk::ReloadSettings();
    RdmStoreFixture::TearDown();
  }

  void OpenRewardMode() {
    d.engine.CreateGameObject("RdmSdk")->AddComponent<RdmNS::RdmSdk>();
    RdmNS::RdmApi::Init(
        RdmNS::InitInfo("puzzle", "idfa-1", "1.0.3", "device-1", "com.example.puzzle", "organic"),
        [](const std::shared_ptr<const RdmNS::RdmConfig>&) {}, [](const std::string&) {});
    for (int i = 0; i < 120 && !RdmSdkManager::IsFxOpen(); ++i) d.StepFrame();
    ASSERT_TRUE(RdmSdkManager::IsFxOpen());
  }

  // Runs once the canvas exists, before any panel is placed (a drawing test adds its canvas).
  virtual void BeforePanels() {}

  // For the look tests, from BeforePanels: a headless 540 x 960 renderer that draws every frame,
  // the UI drawn on the canvas, and the room background under the panels.
  void AddLookRenderer() {
    engine::RenderOptions o;
    o.headless = true;
    o.drawUnseenFrames = true;
    o.width = 540;
    o.height = 960;
    renderer = &d.engine.AddSubsystem<engine::Renderer>(d.engine, o);
    engine::InstallUi(d.engine);
    canvas->AddComponent<engine::Canvas>();
    auto* bg = d.engine.CreateGameObject("Background", canvas, engine::TransformKind::Rect);
    bg->GetRectTransform()->sizeDelta = {1080, 1920};
    bg->AddComponent<engine::Image>()->sprite = "sprites/game/background_room.svg";
  }

  engine::GameObject* Place(const std::string& prefab) {
    const engine::Prefab* p = content->LoadPrefab("prefabs/reward/" + prefab);
    EXPECT_NE(p, nullptr) << prefab;
    return p ? engine::Instantiate(*p, canvas) : nullptr;
  }

  void BuildScene() {
    content =
        &d.engine.AddSubsystem<engine::ContentLibrary>(d.engine, std::string(TP_SOURCE_DIR) + "/content");
    canvas = d.engine.CreateGameObject("Canvas", nullptr, engine::TransformKind::Rect, false);
    canvas->GetRectTransform()->sizeDelta = {1080, 1920};
    BeforePanels();
    canvas->AddComponent<ui::UIManager>();

    auto* currencies = d.engine.CreateGameObject("Currencies", canvas, engine::TransformKind::Rect, false);
    auto* manager = currencies->AddComponent<CurrencyManager>();
    const char* icons[] = {"cash_small", "giftcard_small", "phone_piece_small"};
    for (int i = 0; i < 3; ++i) {
      CurrencyConfig c;
      c.currencyName = static_cast<ui::CurrencyName>(i);
      c.collectSprite = std::string("sprites/game/currency/") + icons[i] + ".svg";
      manager->currencyConfigs.push_back(c);
    }
    wallet = d.engine.CreateGameObject("Wallet", canvas, engine::TransformKind::Rect);
    wallet->GetRectTransform()->anchoredPosition = {400, 850};
    auto* collect = currencies->AddComponent<CurrencyCollectManager>();
    collect->ppTweenTargetTrans = collect->amTweenTargetTrans = collect->prizeTweenTargetTrans =
        engine::Handle<engine::Transform>(&wallet->GetTransform());
    currencies->SetActive(true);

    Place("RdmFlyPanel");  // the main scene keeps it under every panel, beside the HUD
    Place("RewardCollectLayer");

    canvas->SetActive(true);
    // Only the ad service's flags and its pending reward action are used: no ad network runs.
    ads = d.engine.CreateGameObject("Ads")->AddComponent<OrvelNS::RdmSdkAdvertisement>();
    ads->checkAvailableUpdate = false;
    ads->SetEnabled(false);
    // The bridge object; this scene has no loading panel for it to show (a logged miss).
    try {
      d.engine.CreateGameObject("RdmSdkManager")->AddComponent<RdmSdkManager>();
    } catch (const ui::MissingPanelError&) {
    }
  }

  engine::TestDriver d{1.0 / 60.0};
  std::shared_ptr<RdmNS::test::FakeTransport> transport;
  engine::ContentLibrary* content = nullptr;
  engine::GameObject* canvas = nullptr;
  engine::Renderer* renderer = nullptr;  // set by AddLookRenderer
  engine::GameObject* wallet = nullptr;
  OrvelNS::RdmSdkAdvertisement* ads = nullptr;
  engine::LogCapture log;

 private:
  std::optional<engine::DataFolder> _folder;
};

}  // namespace reward::testing
