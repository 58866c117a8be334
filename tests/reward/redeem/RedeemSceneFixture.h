/*
 * Connects the scene's widgets to scripted server replies, so a test can act as the player and as
 * the service. SetUp resets the shared time state, registers the components, lets the base fixture
 * build the scene and then installs the responder. Tests steer the replies through serverMillis
 * and submitAnswer, where an unset value means a refused request, and read submissions to see how
 * many were sent. The remaining helpers find widgets by path, press them, type into them and step
 * frames so that the scene can react.
 */
#pragma once
// The reward scene of the collect tests (real prefabs: the collect layer with the redeem layer
// in it) against a fake redeem service that answers the configuration below, the time and
// submissions as the test sets them.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/crypto/WireCipher.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "platform/notifications/LocalDateTime.h"
#include "reward/daily/DailyComponents.h"
#include "reward/redeem/RdmTimeManager.h"
#include "reward/redeem/RewardRedeemComponents.h"
#include "sdk/orvel/AttributionHelper.h"
#include "tests/reward/currency/collect/RewardSceneFixture.h"

namespace reward::testing {

// PayPal: 10 (30 videos and an unknown condition), 10.70, 500. Amazon: 10 with 2 videos.
inline constexpr const char* kRedeemConfig = R"({
  "isSuccess": true,
  "data": {"mulit_currency": [
    {"currency": "PayPal", "is_float": "1",
     "item_configs": [
       {"item_name": "Card10", "value": "10", "item_conditions": [
          {"name": "show_ad_number", "param": "30", "op": "moreThan"}, {"name": "lucky_star", "param": "4", "op": "moreThan"}]},
       {"item_name": "Card1070", "value": "10.7", "item_conditions": []},
       {"item_name": "Card500", "value": "500", "item_conditions": []}],
     "pop_rules": [{"name": "event_with_rate", "pick_condition": "direct", "param": "100", "event": "FlyPP"}],
     "cash_rule": {"name": "cost_total", "params": [{"param": "0,1,1"}]}},
    {"currency": "Amazon", "is_float": "1",
     "item_configs": [{"item_name": "Gift10", "value": "10", "item_conditions": [
          {"name": "show_ad_number", "param": "2", "op": "moreThan"}]},
       {"item_name": "Gift100", "value": "100", "item_conditions": []}],
     "pop_rules": [{"name": "event_with_rate", "pick_condition": "direct", "param": "100", "event": "FlyAm"}],
     "cash_rule": {"name": "cost_total", "params": [{"param": "0,1,1"}]}}
  ]}
})";

class RedeemSceneFixture : public RewardSceneFixture {
 protected:
  // The components are registered before the base SetUp and before the prefab below is
  // instantiated, since a prefab can only create component types that are known by then. The
  // loader and transport used further down come from the base class, so its SetUp has to run
  // before them.
  void SetUp() override {
    RdmTimeManager::ResetForTests();
    RegisterRewardRedeemComponents();
    Tarn::RegisterDailyComponents();
    RewardSceneFixture::SetUp();
    // The task and sign-in managers, as the main scene holds them beside the reward managers.
    taskManagers = engine::Instantiate(*content->LoadPrefab("prefabs/reward/TaskManagers"), nullptr);
    ASSERT_NE(taskManagers, nullptr);
    const std::string config = engine::crypto::EncryptToBase64(kRedeemConfig, kKey).bytes;
    // The encrypted configuration is captured by value, while the other replies are read through
    // this at the time of each request. A test can therefore change the server time or the submit
    // answer midway and the next request will see it.
    transport->responder = [this,
                            config](const RdmNS::test::SentRequest& r) -> std::optional<engine::HttpResult> {
      if (r.url.ends_with("/mulitConfigV2")) return RdmNS::test::Answer200(config);
      // The time is answered as plain JSON, unlike the configuration and the submit reply, which
      // are encrypted with the key.
      if (r.url.ends_with("/timestamp")) {
        if (!serverMillis) return RdmNS::test::Refused();
        return RdmNS::test::Answer200("{\"timestamp\":" + std::to_string(*serverMillis) + "}");
      }
      if (r.url.ends_with("/submitV2")) {
        // Counted before the answer is chosen, so refused submissions count too.
        ++submissions;
        if (!submitAnswer) return RdmNS::test::Refused();
        return RdmNS::test::Answer200(engine::crypto::EncryptToBase64(submitAnswer->dump(), kKey).bytes);
      }
      return RdmNS::test::Refused();
    };
  }
  void TearDown() override {
    // The clock source and the time manager's state are shared by the whole process and would
    // otherwise leak into the next test.
    platform::LocalClock::SetSource(nullptr);
    RdmTimeManager::ResetForTests();
    RewardSceneFixture::TearDown();
  }

  // The mode opens through the bridge, as in the game: its open callbacks run.
  void OpenThroughBridge() {
    d.engine.CreateGameObject("RdmSdk")->AddComponent<RdmNS::RdmSdk>();
    ASSERT_NE(RdmSdkManager::Instance.Get(), nullptr);
    OrvelNS::AttributionInfo info;
    info.network = "organic";
    RdmSdkManager::Instance->GetAttribution(info);
    // Opening may take several frames, so this waits up to 120 and stops as soon as the mode is
    // open. A failed ASSERT here leaves only this helper, and the calling test goes on.
    for (int i = 0; i < 120 && !RdmSdkManager::IsFxOpen(); ++i) d.StepFrame();
    ASSERT_TRUE(RdmSdkManager::IsFxOpen());
  }

  // The HUD's balance buttons and entry strip, placed as the main scene places them.
  void BeforePanels() override {
    hud = engine::Instantiate(*content->LoadPrefab("prefabs/reward/redeem/HudBalanceLabels"), canvas);
  }

  // Paths that begin with the entry panel's name are looked up under the HUD; other paths are
  // relative to the redeem layer on the canvas.
  engine::GameObject* Find(const std::string& path) {
    if (path.rfind("RdmEntryCenterPanel", 0) == 0) return hud->FindChild(path);
    return canvas->FindChild("RewardCollectLayer/RedeemLayer/" + path);
  }
  // False both for a missing object and for one hidden by itself or by a parent, so a mistyped
  // path looks like a hidden widget.
  bool Shown(const std::string& path) {
    engine::GameObject* go = Find(path);
    return go && go->ActiveInHierarchy();
  }
  template <class T>
  T* At(const std::string& path) {
    engine::GameObject* go = Find(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // A missing text comes back as a readable marker containing the path, so a comparison fails with
  // a clear message and not with a null pointer.
  std::string TextAt(const std::string& path) {
    auto* t = At<engine::Text>(path);
    return t ? t->text : "<none at " + path + ">";
  }
  void Press(const std::string& path) {
    auto* b = At<engine::Button>(path);
    ASSERT_NE(b, nullptr) << path;
    b->Press();
    // Lets animations and replies started by the press go on for 36 frames before the test looks
    // at the result.
    Step(0.6);
  }
  // Turns seconds into frames at 60 per second, rounded to the nearest whole frame: 0.6 gives 36.
  void Step(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) d.StepFrame();
  }
  // The submit panel must already exist, because its input fields are used directly.
  void Submit(const std::string& account, const std::string& email) {
    At<engine::InputField>("SubmitAccountInfoPanel/Back/AccountInput")->SetText(account);
    At<engine::InputField>("SubmitAccountInfoPanel/Back/EmailInput")->SetText(email);
    Press("SubmitAccountInfoPanel/Back/SubmitBtn");
  }
  // Builds a successful reply to assign to submitAnswer; the id comes back to the client as
  // reviewId.
  static nlohmann::json Accepted(const std::string& id) {
    return {{"isSuccess", true}, {"data", {{"reviewId", id}, {"timestamp", 1766450000}}}};
  }

  engine::GameObject* taskManagers = nullptr;
  engine::GameObject* hud = nullptr;
  // While empty, requests for the time are refused, as if the server could not be reached.
  std::optional<long long> serverMillis;
  // Sent encrypted as the reply to each submission; while empty, submissions are refused.
  std::optional<nlohmann::json> submitAnswer;
  int submissions = 0;
};

}  // namespace reward::testing
