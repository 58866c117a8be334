// Attribution: one delivery per run whichever comes first, answer or listener; "attr_on" once;
// organic and non-organic answers.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "sdk/orvel/AttributionHelper.h"
#include "tests/sdk/orvel/OrvelTestSupport.h"

namespace OrvelNS {
namespace {

// Compares two outputs: the calls a listener received and the "attr_on" events left in the upload
// queue.
class AttributionTest : public test::OrvelRun {
 protected:
  void SetUp() override {
    OrvelRun::SetUp();
    platform::NetworkStatus::Force(platform::NetworkReachability::NotReachable);  // keep events queued
  }
  // Takes up to 1000 items off the queue, so it empties what it reads: a second call sees only
  // events logged since the first. The "value" field holds JSON as text, which is why it is parsed
  // here.
  std::vector<nlohmann::json> AttrOn() {
    std::vector<nlohmann::json> out;
    for (auto& item : OrvelAnalytics::instance.queues.TakeFront(1000))
      if (*item.Find("ev") == "attr_on") out.push_back(nlohmann::json::parse(*item.Find("value")));
    return out;
  }
  std::vector<AttributionInfo> calls;
  // Every delegate made here appends to the same `calls`, so its size counts deliveries over all
  // listeners a test has set.
  AttributionInfoDelegate Recorder() {
    return [this](const AttributionInfo& info) { calls.push_back(info); };
  }
};

TEST_F(AttributionTest, AListenerSetFirstIsCalledWhenTheAnswerArrivesThenAttrOnIsSent) {
  Orvel* orvel = StartOrvel();
  orvel->SetAttributionInfoListener(Recorder());
  // The two steps straddle the answer: nothing has come at 0.9 s, and it is there by 1.1 s.
  StepSeconds(0.9);
  EXPECT_TRUE(calls.empty());
  StepSeconds(0.2);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].network, "Organic");
  EXPECT_EQ(calls[0].campaign, "");
  EXPECT_EQ(calls[0].adgroup, "");
  // An organic answer gives this field an empty text. That differs from the non-organic case
  // below, where it has no value at all.
  EXPECT_EQ(calls[0].createive, "");
  auto sent = AttrOn();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["attr_name"], "fenwa");
  EXPECT_EQ(sent[0]["attr_version"], "v0.0.8-fenwa");
  EXPECT_EQ(sent[0]["attr_id"], orvel->staticInfo.attrid);
  EXPECT_EQ(sent[0]["network"], "Organic");
  EXPECT_EQ(sent[0]["createive"], "");
}

TEST_F(AttributionTest, AnAnswerThatCameFirstIsDeliveredWhenTheListenerIsSet) {
  Orvel* orvel = StartOrvel();
  StepSeconds(2.0);
  EXPECT_TRUE(orvel->GetAttributionInfo().has_value());
  // The answer alone sends no event; "attr_on" waits until a listener has been given the info.
  EXPECT_TRUE(AttrOn().empty());
  orvel->SetAttributionInfoListener(Recorder());
  EXPECT_EQ(calls.size(), 1u);
  orvel->SetAttributionInfoListener(Recorder());  // a later listener gets nothing: once per run
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(AttrOn().size(), 1u);
}

// The first answer comes from the provider after 1 s and the second is fed to the receiver by
// hand. `calls` must keep the first one, while GetAttributionInfo must return the latest.
TEST_F(AttributionTest, ASecondAnswerUpdatesTheInfoButIsNotDeliveredAgain) {
  platform::AttributionSettings nonOrganic;
  nonOrganic.delaySeconds = 1.0;
  nonOrganic.mediaSource = "video_network";
  nonOrganic.campaign = "winter";
  nonOrganic.siteId = "site-7";
  platform::AttributionProvider::Shared().SetSettings(nonOrganic);
  engine::LogCapture log;
  Orvel* orvel = StartOrvel();
  orvel->SetAttributionInfoListener(Recorder());
  StepSeconds(1.5);
  // Start-up adds the child "InternalObject" when there is none, and the receiver sits on it.
  auto* receiver = orvel->GetGameObject().FindChild("InternalObject")->GetComponent<FenwaReceiver>();
  ASSERT_NE(receiver, nullptr);
  receiver->onConversionDataSuccess(R"({"af_status": "Organic"})");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].network, "video_network");
  EXPECT_EQ(calls[0].campaign, "winter");
  // The site id of the answer comes out as the ad group. Nothing in these settings fills
  // `createive`, so it stays without a value.
  EXPECT_EQ(calls[0].adgroup, "site-7");
  EXPECT_FALSE(calls[0].createive.has_value());
  EXPECT_EQ(orvel->GetAttributionInfo()->network, "Organic");
  EXPECT_EQ(AttrOn().size(), 1u);
  EXPECT_TRUE(log.Contains("add InternalObject auto"));
  EXPECT_TRUE(log.Contains("callback {\"af_status\":\"Non-organic\",\"media_source\":\"video_network\""));
}

TEST_F(AttributionTest, ConversionDataThatCannotBeObtainedLeavesTheListenerUncalled) {
  platform::AttributionSettings failing;
  failing.delaySeconds = 0.5;
  failing.failure = "no network";
  platform::AttributionProvider::Shared().SetSettings(failing);
  engine::LogCapture log;
  Orvel* orvel = StartOrvel();
  orvel->SetAttributionInfoListener(Recorder());
  // The failure is due at 0.5 s, so by 2 s it has been reported and a wrong delivery would have
  // shown.
  StepSeconds(2.0);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(log.Contains("callback onConversionDataFailno network"));
}

TEST_F(AttributionTest, AMissingKeyIsReportedAndAnExistingInternalObjectIsReused) {
  engine::LogCapture log;
  std::string c = test::kTestConfig;
  // 17 is the length of "androidFenwakey" with its two quotes. Renaming the key keeps the text
  // valid JSON while the key itself is absent.
  c.replace(c.find("\"androidFenwakey\""), 17, "\"unusedKey\"");
  Write("OrvelConfig.json", c);
  auto* go = driver.engine.CreateGameObject("Orvel");
  // The child must exist before the component starts; otherwise start-up would add its own and log
  // "add" instead of "find".
  driver.engine.CreateGameObject("InternalObject", go);
  go->AddComponent<Orvel>();
  Step();
  EXPECT_TRUE(log.Contains("find error! no fenwa key has set"));
  EXPECT_TRUE(log.Contains("find InternalObject auto"));
  StepSeconds(1.5);
  EXPECT_TRUE(AttributionHelper::GetInstance().GetAttributionInfo().has_value());  // started anyway
}

}  // namespace
}  // namespace OrvelNS
