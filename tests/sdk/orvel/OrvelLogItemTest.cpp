// Log items, the running index under concurrent producers, the bounded queue and the record
// completed at upload.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/orvel/OrvelAnalytics.h"
#include "sdk/orvel/OrvelBase.h"
#include "sdk/orvel/OrvelLogItem.h"
#include "sdk/orvel/StaticInfo.h"

namespace OrvelNS {
namespace {

// The log index, the time source and the analytics instance are shared by the whole process. They
// are reset before each test, so that indexes start at 0, and again afterwards, so that other
// tests find neither the fixed time nor left-over records.
class OrvelLogItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OrvelLogItem::ResetLogIndex();
    OrvelBase::SetTimestampSource([] { return int64_t{1797985862}; });
    OrvelAnalytics::instance.Reset();
  }
  void TearDown() override {
    OrvelBase::SetTimestampSource({});
    OrvelAnalytics::instance.Reset();
    OrvelLogItem::ResetLogIndex();
  }
};

TEST_F(OrvelLogItemTest, RecordFieldsInOrderWithTheParametersAsJsonText) {
  struct Case {
    std::optional<OrvelLogItem::Params> params;
    std::string value;
  };
  // No parameters and an empty list both give "{}". A parameter without a value is left out, while
  // one with an empty text is kept. The last row shows that the given order stays, z before a, and
  // that "é" is written as its two UTF-8 bytes, not as an escape.
  const Case cases[] = {
      {std::nullopt, "{}"},
      {OrvelLogItem::Params{}, "{}"},
      {OrvelLogItem::Params{{"a", std::nullopt}, {"b", "x"}}, R"({"b":"x"})"},
      {OrvelLogItem::Params{{"z", "1"}, {"a", ""}, {"m", "é"}}, "{\"z\":\"1\",\"a\":\"\",\"m\":\"\xc3\xa9\"}"},
  };
  // Creating an item uses up one index, so it advances by one per row.
  int index = 0;
  for (const auto& c : cases) {
    OrvelLogItem item("ev1", c.params);
    ASSERT_EQ(item.data.size(), 4u);
    EXPECT_EQ(item.data[0], (std::pair<std::string, std::string>{"value", c.value}));
    EXPECT_EQ(item.data[1], (std::pair<std::string, std::string>{"ev", "ev1"}));
    EXPECT_EQ(item.data[2], (std::pair<std::string, std::string>{"clientTs", "1797985862"}));
    EXPECT_EQ(item.data[3], (std::pair<std::string, std::string>{"logIndex", std::to_string(index++)}));
  }
}

// The item's own four fields come first and the device and session fields follow in a fixed order.
// The empty app version gets no key, and neither do the fields that were not set above.
TEST_F(OrvelLogItemTest, TheRecordIsCompletedFromStaticInfoWithoutEmptyValues) {
  StaticInfo info;
  info.gameName = "g";
  info.deviceid = "dev";
  info.pn = "com.x";
  info.appVersion = "";  // a failed plug-in call
  info.platform = "android";
  info.idfa = "ad-id";
  info.android_id = "aid";
  info.attrid = "attr";
  info.sessionId = "dev_1_2";
  OrvelLogItem item("e");
  auto record = item.ToMap(&info);
  std::vector<std::string> keys;
  for (auto& [k, v] : record) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"value", "ev", "clientTs", "logIndex", "gameName", "deviceId", "package",
                                            "platform", "idfa", "androidId", "attrid", "sessionId"}));
  EXPECT_EQ(record.back().second, "dev_1_2");
}

// The 8 threads add 800 items in all. If the indexes are all different, the smallest is 0 and the
// largest is 799, no number can be missing. The order in the queue is not checked, as it depends
// on the threads.
TEST_F(OrvelLogItemTest, LogIndexIsUniqueAndDenseUnderConcurrentAddLog) {
  constexpr int kThreads = 8, kEach = 100;
  // Sized to hold exactly what the threads produce, so no item is refused and the count below is
  // exact.
  OrvelAnalytics::instance.maxQueueSize = kThreads * kEach;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < kEach; ++i) OrvelAnalytics::instance.AddLog(OrvelLogItem("x"));
    });
  // All producers must have finished before the queue is read, or the count could fall short.
  for (auto& t : threads) t.join();
  auto items = OrvelAnalytics::instance.queues.TakeFront(10000);
  ASSERT_EQ(items.size(), static_cast<size_t>(kThreads * kEach));
  std::set<int> seen;
  for (auto& item : items) seen.insert(std::stoi(*item.Find("logIndex")));
  EXPECT_EQ(seen.size(), items.size());
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), kThreads * kEach - 1);
}

TEST_F(OrvelLogItemTest, TheQueueHoldsAThousandAndHandsOutBatchesInOrder) {
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(OrvelAnalytics::instance.AddLog(OrvelLogItem("x")));
  // A full queue refuses the newcomer and keeps the older records; the batches below still start
  // at index 0.
  EXPECT_FALSE(OrvelAnalytics::instance.AddLog(OrvelLogItem("the 1001st")));
  EXPECT_EQ(OrvelAnalytics::instance.queues.Count(), 1000u);
  int expected = 0;
  for (int batch = 0; batch < 10; ++batch) {
    auto items = OrvelAnalytics::instance.queues.TakeFront(100);
    ASSERT_EQ(items.size(), 100u);
    for (auto& item : items) EXPECT_EQ(*item.Find("logIndex"), std::to_string(expected++));
  }
  EXPECT_TRUE(OrvelAnalytics::instance.queues.TakeFront(100).empty());
}

// Without static info a record has only its own fields. Each value must be text, including the
// parameters, which stay a JSON string instead of becoming a nested object.
TEST_F(OrvelLogItemTest, TheBodyIsOneLogsArrayOfFlatTextRecords) {
  std::vector<OrvelLogItem> batch;
  batch.emplace_back("a", OrvelLogItem::Params{{"k", "v"}});
  batch.emplace_back("b");
  auto body = nlohmann::json::parse(OrvelAnalytics::BuildBody(batch, nullptr));
  ASSERT_EQ(body.size(), 1u);
  ASSERT_EQ(body["__logs__"].size(), 2u);
  EXPECT_EQ(body["__logs__"][0]["value"], R"({"k":"v"})");
  EXPECT_EQ(body["__logs__"][1]["ev"], "b");
  for (auto& record : body["__logs__"])
    for (auto& [k, v] : record.items()) EXPECT_TRUE(v.is_string()) << k;
}

// Uses its own object, so the shared instance is not changed. The first settings give only one
// address, the second have a wrong type and the third are not an object; after all three the
// alternative address must still be the default.
TEST(OrvelLogSettings, BadSettingsNameTheKeyAndChangeNothing) {
  OrvelAnalytics a;
  EXPECT_EQ(a.ApplySettings(R"({"postUrl": "http://127.0.0.1:1/logstores/sdklog/track"})"), "");
  EXPECT_EQ(a.postUrl, "http://127.0.0.1:1/logstores/sdklog/track");
  EXPECT_NE(a.ApplySettings(R"({"chnPostUrl": 5})").find("LogSettings.json: \"chnPostUrl\""), std::string::npos);
  EXPECT_NE(a.ApplySettings("[]"), "");
  EXPECT_EQ(a.chnPostUrl, OrvelAnalytics::kDefaultPostUrl);
}

}  // namespace
}  // namespace OrvelNS
