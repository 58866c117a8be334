/*
 * Builds the scene for the prize panel tests: the prize layer and the prize manager come from
 * their prefabs, and a scripted responder plays the redeem service. A test gives currency, presses
 * buttons by path, lets time pass and reads the texts back. Requests that the panels cause end up
 * in the responder, which serves one encrypted config, counts the prize orders and answers them
 * from a field the test may change between orders. Lucky draw hooks outlive a test, so TearDown
 * clears them.
 */
#pragma once
// The prize panels on their real prefabs (the prize layer under the panel registry, the redeem
// layer with the address, waiting and result panels, the shipped prize records) against a fake
// redeem service: iPhone12's first item is worth 30 pieces with the conditions "active_day" 1
// and "show_ad_number" 3; every prize event pays 5 (iPhone12), 1 (PayPal, Amazon). Prize
// orders are answered with `orderAnswer` or refused.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/Instantiate.h"
#include "reward/prize/LuckyDrawRoutine.h"
#include "reward/prize/PrizeCenterManager.h"
#include "reward/prize/PrizeComponents.h"
#include "sdk/orvel/RdmSdkAdvertisement.h"
#include "tests/reward/redeem/RedeemSceneFixture.h"

namespace reward::testing {

// Numbers are strings here, as in "value": "30". With 5 pieces per event, iPhone12 needs six
// payouts to reach its target of 30.
inline nlohmann::json PrizeConfigDocument() {
  auto rule = [](const char* event) {
    return nlohmann::json{
        {"name", "event_with_rate"}, {"pick_condition", "direct"}, {"param", "100"}, {"event", event}};
  };
  nlohmann::json phoneRules = nlohmann::json::array();
  for (const char* e : {"iP1", "iP2", "iP3", "iP4", "iP5", "iP6", "iPhoneRv"}) phoneRules.push_back(rule(e));
  auto item = [](const char* name, const char* value, nlohmann::json conditions) {
    return nlohmann::json{{"item_name", name}, {"value", value}, {"item_conditions", std::move(conditions)}};
  };
  return {{"isSuccess", true},
          {"data",
           {{"mulit_currency",
             {{{"currency", "PayPal"},
               {"is_float", "1"},
               {"item_configs", {item("Card100", "100", nlohmann::json::array())}},
               {"pop_rules", {rule("FlyPP")}},
               {"cash_rule", {{"name", "cost_total"}, {"params", {{{"param", "0,1,1"}}}}}}},
              {{"currency", "Amazon"},
               {"is_float", "1"},
               {"item_configs", {item("Gift50", "50", nlohmann::json::array())}},
               {"pop_rules", {rule("FlyAm")}},
               {"cash_rule", {{"name", "cost_total"}, {"params", {{{"param", "0,1,1"}}}}}}},
              {{"currency", "iPhone12"},
               {"is_float", "0"},
               {"item_configs",
                {item("Phone", "30",
                      {{{"name", "active_day"}, {"param", "1"}, {"op", "moreThan"}},
                       {{"name", "show_ad_number"}, {"param", "3"}, {"op", "moreThan"}}})}},
               {"pop_rules", phoneRules},
               {"cash_rule", {{"name", "cost_total"}, {"params", {{{"param", "0,5,5"}}}}}}}}}}}};
}

class PrizeSceneFixture : public RedeemSceneFixture {
 protected:
  void SetUp() override {
    // Component types are registered before the base SetUp, because prefabs that use them are
    // instantiated from there on.
    RegisterPrizeComponents();
    RedeemSceneFixture::SetUp();
    prizeCenter = engine::Instantiate(*content->LoadPrefab("prefabs/reward/PrizeCenter"), nullptr);
    ASSERT_NE(PrizeCenterManager::Instance.Get(), nullptr);
    const std::string config = engine::crypto::EncryptToBase64(PrizeConfigDocument().dump(), kKey).bytes;
    // The config is captured by value, since the responder outlives this function, while the order
    // answer is read through this at the time of each request. The timestamp goes out as plain
    // JSON; the config and the order answers are encrypted.
    transport->responder = [this,
                            config](const RdmNS::test::SentRequest& r) -> std::optional<engine::HttpResult> {
      if (r.url.ends_with("/mulitConfigV2")) return RdmNS::test::Answer200(config);
      if (r.url.ends_with("/timestamp")) return RdmNS::test::Answer200("{\"timestamp\":1766743200000}");
      if (r.url.ends_with("/prizeOrderV2")) {
        // Counted before the answer is chosen, so refused orders count too: one refusal and one
        // success make 2.
        ++orders;
        if (!orderAnswer) return RdmNS::test::Refused();
        return RdmNS::test::Answer200(engine::crypto::EncryptToBase64(orderAnswer->dump(), kKey).bytes);
      }
      return RdmNS::test::Refused();
    };
  }
  void TearDown() override {
    LuckyDrawRoutine::ForceRandomCount(std::nullopt);
    LuckyDrawRoutine::ObserveSteps(nullptr);
    RedeemSceneFixture::TearDown();
  }
  void BeforePanels() override {
    RedeemSceneFixture::BeforePanels();
    // Needs the canvas as its parent, so it comes after the base has done its part.
    prizeLayer = engine::Instantiate(*content->LoadPrefab("prefabs/reward/PrizeLayer"), canvas);
  }

  // Paths under the prize layer; the redeem layer's panels and the entry strip as the base finds them.
  engine::GameObject* FindPrize(const std::string& path) { return prizeLayer->FindChild(path); }
  template <class T>
  T* PrizeAt(const std::string& path) {
    engine::GameObject* go = FindPrize(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // False for a path that does not exist, as well as for an object with an inactive parent.
  bool PrizeShown(const std::string& path) {
    engine::GameObject* go = FindPrize(path);
    return go && go->ActiveInHierarchy();
  }
  // A missing text gives a marker with the path, so a failed comparison names what was not found.
  std::string PrizeTextAt(const std::string& path) {
    auto* t = PrizeAt<engine::Text>(path);
    return t ? t->text : "<none at " + path + ">";
  }
  // The 0.6 s run after the press, so a caller's own timing starts from there. A failed check
  // leaves only this helper, not the test.
  void PressPrize(const std::string& path) {
    auto* b = PrizeAt<engine::Button>(path);
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->IsInteractable()) << path;
    b->Press();
    Step(0.6);
  }
  // The rewarded video that was asked for pays out.
  static void FinishVideo() {
    ASSERT_TRUE(OrvelNS::RdmSdkAdvertisement::RewardAction);
    // Called through a copy, so the callback may replace the static action while it runs. The
    // action is not cleared here, which lets a test report the same video twice.
    auto pay = OrvelNS::RdmSdkAdvertisement::RewardAction;
    pay();
  }
  // The amount may be negative: going from 30 to 10 gives -20. The displayed balance is brought
  // level at once, so the panels do not start from an older one.
  static void Give(ui::CurrencyName currency, float amount) {
    RdmNS::RdmApi::AddCashWithType(RdmNS::CoinRuleType::Fixed, std::string(ui::CurrencyNameText(currency)),
                                   amount);
    CurrencyManager::SyncTheDisplayCurrencyToTrue(currency);
  }
  static float Cash(ui::CurrencyName c) { return CurrencyManager::GetCash(c); }
  static nlohmann::json Ordered(const std::string& id) {
    return {{"isSuccess", true}, {"data", {{"orderId", id}, {"timestamp", 1766450000}}}};
  }
  PrizeCenterManager& Manager() { return *PrizeCenterManager::Instance.Get(); }

  engine::GameObject* prizeLayer = nullptr;
  engine::GameObject* prizeCenter = nullptr;
  // Empty means that orders are refused, which is how each test starts.
  std::optional<nlohmann::json> orderAnswer;
  int orders = 0;
};

}  // namespace reward::testing
