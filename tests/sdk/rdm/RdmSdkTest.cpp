/*
 * Drives the reward SDK from start to payout against a fake transport and a stepped engine clock,
 * so that server answers and waiting times are chosen by the test. The fixture installs
 * process-wide hooks (data folder, settings, transport, event log) and clears them afterwards. A
 * test picks the server's answers, creates the SDK component, calls Init and steps frames; the
 * callbacks append to vectors that are then checked. Init does nothing without an SDK object, so
 * the component must be created first. A second fixture adds a server that grants the
 * configuration, so that payout submissions can be tested.
 */
#include "sdk/rdm/RdmApi.h"

#include "engine/core/Log.h"
#include "engine/core/TestDriver.h"
#include "engine/crypto/WireCipher.h"
#include "engine/files/DataFolder.h"
#include "sdk/rdm/RdmStore.h"
#include "FakeTransport.h"
#include "RdmTestSupport.h"

#include <nlohmann/json.hpp>

namespace RdmNS {
namespace {

using Json = nlohmann::json;
using test::Answer200;
using test::FakeTransport;
using test::Refused;
using test::SentRequest;

// The SDK gets this key through SetSettings and the helpers below use it too, so both ends of a
// request agree. The wrong-key case uses another 16-character text, so there only the key's
// content differs.
constexpr const char* kKey = "k3yForTests00001";

// Plays the server's part. Only the bytes are taken from the result, so a failure shows up in the
// comparison that follows rather than here.
std::string Encrypt(const std::string& text) { return engine::crypto::EncryptToBase64(text, kKey).bytes; }
std::string Decrypt(const std::string& text) { return engine::crypto::DecryptFromBase64(text, kKey).bytes; }

// Parsing and dumping gives one compact line with sorted keys. Tests compare the cached file with
// this text character by character, so it has to stay a single fixed string.
const std::string kOpenConfig = Json::parse(R"({
  "isSuccess": true,
  "data": {"mulit_currency": [{
    "currency": "PayPal", "is_float": "1",
    "item_configs": [{"item_name": "Card10", "value": "10", "item_conditions": []},
                     {"item_name": "Card20", "value": "20", "item_conditions": []}],
    "pop_rules": [{"name": "event_with_rate", "pick_condition": "direct", "param": "100", "event": "PassPP"}],
    "cash_rule": {"name": "cost_total", "params": [{"param": "0,1,1"}]}
  }]}
})").dump();

// The engine outlives TearDown, since it is a member and goes only with the fixture. Hooks that
// point back into the fixture are therefore cleared in TearDown and not left to the destructors.
class RdmSdkTest : public test::RdmStoreFixture {
 protected:
  void SetUp() override {
    // Must come first: it creates the directory that Dir() returns and the preference store that
    // the SDK writes to.
    RdmStoreFixture::SetUp();
    auto folder = engine::DataFolder::Open(Dir() / "data");
    ASSERT_TRUE(folder) << folder.error();
    _folder.emplace(std::move(folder).value());
    // The shared pointer refers to the value inside the optional, so _folder must not be reset or
    // reassigned until TearDown has cleared the pointer.
    engine::DataFolder::SetShared(&*_folder);
    RdmSdk::SetSettings({"http://127.0.0.1:9", kKey});
    // Tied to this driver's engine. A test that steps another engine has to install another
    // transport, as the unreadable-answer test does.
    transport = std::make_shared<FakeTransport>(driver.engine);
    RdmTransport::SetOverride(transport);
    // Captures the fixture, which is why TearDown replaces it with null before the fixture goes
    // away.
    RdmSdk::SetEventLog([this](const std::string& name, const RdmEventParams& params) { events.emplace_back(name, params); });
    RdmLogSwitch::SetEnabled(true);
  }

  // Undoes SetUp in reverse: the hooks go first, and the base class then drops the preference
  // store and deletes the directory that they relied on.
  void TearDown() override {
    RdmSdk::SetEventLog(nullptr);
    RdmTransport::SetOverride(nullptr);
    engine::DataFolder::SetShared(nullptr);
    RdmSdk::ReloadSettings();
    RdmStoreFixture::TearDown();
  }

  // The SDK object; the server-time request it sends at creation stays pending unless the
  // responder answers it.
  RdmSdk* CreateSdk() { return driver.engine.CreateGameObject("RdmSdk")->AddComponent<RdmSdk>(); }

  // The values reappear in the request body that RequestCarriesTheEncryptedInitInfo expects, apart
  // from "1.0.3", which is not sent there. Both callbacks append, so a callback that runs twice
  // shows up as a wrong size.
  void Init() {
    InitInfo info("puzzle", "idfa-1", "1.0.3", "device-1", "com.example.puzzle", "organic");
    RdmApi::Init(
        info, [this](const std::shared_ptr<const RdmConfig>& config) { opened.push_back(config); },
        [this](const std::string& msg) { closed.push_back(msg); });
  }

  // Answers configuration requests with `answer` (already encrypted), time requests with
  // `timeMs`, everything else refused.
  void Serve(std::optional<std::string> configAnswer, std::optional<int64_t> timeMs = std::nullopt) {
    // Captures copies because the responder runs long after Serve has returned. An absent answer
    // falls through to Refused, a finished failure; returning nullopt instead would leave the
    // request pending.
    transport->responder = [configAnswer, timeMs](const SentRequest& request) -> std::optional<engine::HttpResult> {
      if (request.url.ends_with("/mulitConfigV2") && configAnswer) return Answer200(*configAnswer);
      if (request.url.ends_with("/timestamp") && timeMs) return Answer200("{\"timestamp\":" + std::to_string(*timeMs) + "}");
      return Refused();
    };
  }

  // Finds the first event of that name, or null. The pointer refers into the events vector, so it
  // must be used before further frames can append to it.
  const RdmEventParams* Event(const std::string& name) const {
    for (const auto& [eventName, params] : events) {
      if (eventName == name) return &params;
    }
    return nullptr;
  }

  // A missing key yields a marker text, so that a comparison fails with a readable message.
  static std::string Param(const RdmEventParams& params, const std::string& key) {
    for (const auto& [k, v] : params) {
      if (k == key) return v;
    }
    return "<missing>";
  }

  // With a frame of 1/60 second, the 0.05 second tolerance used for the retry spacing is three
  // frames wide.
  engine::TestDriver driver{1.0 / 60.0};
  // Declared after the driver, so the fixture drops its reference before the engine that the
  // transport was built on is destroyed.
  std::shared_ptr<FakeTransport> transport;
  std::vector<std::pair<std::string, RdmEventParams>> events;
  std::vector<std::shared_ptr<const RdmConfig>> opened;
  std::vector<std::string> closed;
  engine::LogCapture capture;

 private:
  // Optional because the folder can be opened only in SetUp, once the directory exists.
  std::optional<engine::DataFolder> _folder;
};

TEST_F(RdmSdkTest, ThreeTriesTenSecondsApartThenClosed) {
  CreateSdk();
  Init();
  EXPECT_EQ(RdmApi::GetRdmStatus(), RdmStatus::INITING);
  // The posts go out at about 0, 10 and 20 seconds. Stepping to 35 covers the wait after the third
  // one and would also reveal a fourth post.
  driver.StepSeconds(35);
  const auto posts = transport->To("/mulitConfigV2");
  ASSERT_EQ(posts.size(), 3u);
  EXPECT_NEAR(posts[1]->sentAt - posts[0]->sentAt, 10.0, 0.05);
  EXPECT_NEAR(posts[2]->sentAt - posts[1]->sentAt, 10.0, 0.05);
  EXPECT_EQ(RdmApi::GetRdmStatus(), RdmStatus::RDM_CLOSE);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(closed, std::vector<std::string>{"did not pass the rule"});

  std::vector<std::string> retries;
  for (const auto& line : capture.Messages()) {
    // rfind with position 0 matches only at the start of the line. The last character is the
    // number of tries left, which works because the count has a single digit.
    if (line.rfind("rdm:wait 10 seconds and try again. try times ", 0) == 0) retries.push_back(line.substr(line.size() - 1));
  }
  EXPECT_EQ(retries, (std::vector<std::string>{"2", "1", "0"}));
  // The cache is tried after each failed post, and this test has stored no file, so the message
  // appears once per try.
  EXPECT_EQ(capture.Count("rdm:load from file error"), 3u);
  EXPECT_EQ(capture.Count("rdm:load config fail with try all times"), 1u);
  EXPECT_EQ(capture.Count("rdm: http request failed"), 4u);  // three posts and the time request
  // No configuration was ever obtained, so no event is reported. An answer that refuses does
  // report one, with is_open set to "False".
  EXPECT_EQ(Event("rdm_open"), nullptr);
}

TEST_F(RdmSdkTest, RequestCarriesTheEncryptedInitInfo) {
  CreateSdk();
  Init();
  driver.StepFrame();
  const auto posts = transport->To("/mulitConfigV2");
  ASSERT_FALSE(posts.empty());
  EXPECT_EQ(posts[0]->url, "http://127.0.0.1:9/mulitConfigV2");
  EXPECT_EQ(posts[0]->contentType, "text/plain");
  EXPECT_EQ(posts[0]->timeout, std::chrono::seconds(15));
  // The whole decrypted text is compared, not parsed JSON, so the order of the fields is fixed as
  // well.
  EXPECT_EQ(Decrypt(posts[0]->body),
            R"({"gameId":"puzzle","system":"android","packageName":"com.example.puzzle","deviceId":"device-1","idfa":"idfa-1","channel":"organic"})");
  const auto gets = transport->To("/timestamp");
  ASSERT_EQ(gets.size(), 1u);
  EXPECT_EQ(gets[0]->timeout, std::chrono::seconds(5));
  EXPECT_TRUE(capture.Contains("rdm:read to send http://127.0.0.1:9/mulitConfigV2 {\"gameId\":\"puzzle\""));
  // Identifiers are logged as their first two characters and three stars: "device-1" becomes
  // "de***". The encrypted body above still carries them in full.
  EXPECT_TRUE(capture.Contains(R"("deviceId":"de***","idfa":"id***","channel":"organic"})"));
  EXPECT_FALSE(capture.Contains("device-1"));
}

TEST_F(RdmSdkTest, OpensFromTheServerAndCachesTheAnswer) {
  // The time is in milliseconds: 2026-12-22 12:00:00.999 UTC.
  Serve(Encrypt(kOpenConfig), 1797940800999);
  CreateSdk();
  // The SDK object exists here but Init has not run, and that alone is enough for a refusal.
  EXPECT_EQ(RdmApi::ShowCollectWithEvent("PayPal", "PassPP").reason, "rdmsdk is not init");
  Init();
  driver.StepFrames(3);
  ASSERT_EQ(RdmApi::GetRdmStatus(), RdmStatus::RDM_OPEN);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(closed.empty());
  // The cache gives back the decrypted answer, ready to be parsed at a later start.
  EXPECT_EQ(RdmBase::LoadFile("rdm_config.dat"), kOpenConfig);
  EXPECT_TRUE(capture.Contains("rdm:save config to file rdm_config.dat"));

  const RdmEventParams* open = Event("rdm_open");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(*open, (RdmEventParams{{"rdm_sdk_version", "rdmv2-v0.1.6"}, {"is_open", "True"}, {"open_times", "1"}}));
  const RdmEventParams* status = Event("rdm_status");
  ASSERT_NE(status, nullptr);
  // This parameter is JSON inside a string, so it needs a parse of its own, and the counters in it
  // are strings too.
  const Json archieves = Json::parse(Param(*status, "archieves"));
  EXPECT_EQ(archieves["RDM_open_times"], "1");
  EXPECT_EQ(archieves["RDM_active_day"], "1");

  EXPECT_EQ(RdmApi::GetAllCurrency(), std::vector<std::string>{"PayPal"});
  ASSERT_NE(RdmApi::GetAllItems("PayPal"), nullptr);
  EXPECT_EQ(RdmApi::GetRdmItemByIndex("PayPal", 1)->name, "Card20");
  // The currency has two items, so 1 is the last valid index. An index past the end, a negative
  // one and an unknown currency all give null.
  EXPECT_EQ(RdmApi::GetRdmItemByIndex("PayPal", 2), nullptr);
  EXPECT_EQ(RdmApi::GetRdmItemByIndex("PayPal", -1), nullptr);
  EXPECT_EQ(RdmApi::GetRdmItemByIndex("Amazon", 0), nullptr);

  CanShowResult result = RdmApi::ShowCollectWithEvent("PayPal", "PassPP");
  ASSERT_TRUE(result.canShow) << result.reason;
  // ShowCollectWithEvent only decides and carries the amount; the balance changes when its result
  // is handed to CollectCash, which also leaves nothing unsaved in the preferences.
  RdmApi::CollectCash(result);
  EXPECT_FLOAT_EQ(RdmApi::GetCash("PayPal"), 1.0f);
  EXPECT_FALSE(Prefs().HasUnsavedChanges());
  EXPECT_EQ(RdmApi::GetDayActive(), 1);

  // A second Init sends nothing and only replaces the callbacks.
  const size_t sentBefore = transport->sent.size();
  RdmApi::Init(InitInfo(), nullptr, nullptr);
  driver.StepFrames(2);
  EXPECT_EQ(transport->sent.size(), sentBefore);
  EXPECT_EQ(RdmApi::GetRdmStatus(), RdmStatus::RDM_OPEN);
  EXPECT_FALSE(RdmSdk::GetInstance()->openRdmSuccess);
}

// The server refuses, and the file stored beforehand takes its place. Stepping 25 seconds would
// reach the tries at 10 and 20 seconds, so a single post proves that the cache ended the retries.
TEST_F(RdmSdkTest, CachedConfigurationOpensAfterTheFirstFailedTry) {
  RdmBase::SaveFile("rdm_config.dat", kOpenConfig);
  CreateSdk();
  Init();
  driver.StepSeconds(25);
  EXPECT_EQ(transport->To("/mulitConfigV2").size(), 1u);
  EXPECT_EQ(RdmApi::GetRdmStatus(), RdmStatus::RDM_OPEN);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(capture.Contains("rdm:load from file success"));
  EXPECT_TRUE(RdmApi::ShowCollectWithEvent("PayPal", "PassPP").canShow);
}

// A readable refusal from the server outranks a cached configuration that would open, unlike a
// failed request, which falls back to it.
TEST_F(RdmSdkTest, ClosedAnswerIsCachedAndCloses) {
  RdmBase::SaveFile("rdm_config.dat", kOpenConfig);
  Serve(Encrypt(R"({"isSuccess": false})"));
  CreateSdk();
  Init();
  driver.StepFrames(3);
  EXPECT_EQ(RdmApi::GetRdmStatus(), RdmStatus::RDM_CLOSE);
  EXPECT_EQ(closed, std::vector<std::string>{"did not pass the rule"});
  // The refusal replaces the cached file, so the old open configuration can no longer be loaded at
  // a later start without a connection.
  EXPECT_EQ(RdmBase::LoadFile("rdm_config.dat"), R"({"isSuccess": false})");
  ASSERT_NE(Event("rdm_open"), nullptr);
  EXPECT_EQ(Param(*Event("rdm_open"), "is_open"), "False");
  EXPECT_EQ(Event("rdm_status"), nullptr);
  EXPECT_EQ(RdmApi::ShowCollectWithEvent("PayPal", "PassPP").reason, "rdmsdk is not init");
  // While closed there is no list at all, which callers must tell apart from an empty one.
  EXPECT_FALSE(RdmApi::GetAllCurrency().has_value());
  EXPECT_EQ(RdmApi::GetAllItems("PayPal"), nullptr);
}

TEST_F(RdmSdkTest, UnreadableAnswersFallBackToTheCache) {
  RdmBase::SaveFile("rdm_config.dat", kOpenConfig);
  // Each answer breaks at a different stage: the first is not Base64, the second decrypts to JSON
  // that is cut short, and the third is a valid configuration encrypted with another key.
  for (const std::string& answer : {std::string("not base64 at all"), Encrypt("{\"isSuccess\": tru"),
                                    engine::crypto::EncryptToBase64(kOpenConfig, "another key 0001").bytes}) {
    SCOPED_TRACE(answer);
    RdmSdk::SetEventLog(nullptr);
    // A new engine per pass gives each answer an SDK object that has not been initialised. The
    // transport is rebuilt on that engine before Serve, which writes to whatever the member points
    // at.
    engine::TestDriver local;
    transport = std::make_shared<FakeTransport>(local.engine);
    RdmTransport::SetOverride(transport);
    Serve(answer);
    // The vector is shared by the passes, so without this the size check below would count earlier
    // openings.
    opened.clear();
    local.engine.CreateGameObject("RdmSdk")->AddComponent<RdmSdk>();
    Init();
    local.StepFrames(3);
    EXPECT_EQ(RdmApi::GetRdmStatus(), RdmStatus::RDM_OPEN);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(RdmBase::LoadFile("rdm_config.dat"), kOpenConfig) << "a bad answer must not replace the cache";
  }
}

TEST_F(RdmSdkTest, SecondSdkObjectDestroysItself) {
  RdmSdk* first = CreateSdk();
  auto* second = driver.engine.CreateGameObject("Another")->AddComponent<RdmSdk>();
  // The handle turns false once its component is destroyed. The raw pointer gives no such sign and
  // must not be used after the next frame.
  engine::Handle<RdmSdk> secondHandle(second);
  driver.StepFrame();
  EXPECT_TRUE(capture.Contains("rdm:object exists!"));
  EXPECT_FALSE(secondHandle);
  EXPECT_EQ(RdmSdk::GetInstance(), first);
  // A new manager reads the shared preferences, so a count of 1 shows that the rejected object did
  // not register a start.
  EXPECT_EQ(RdmAchievementManager().GetOpenTimes(), 1);
}

TEST_F(RdmSdkTest, EachStartCountsAndStartsClosed) {
  Serve(Encrypt(kOpenConfig));
  for (int start = 1; start <= 2; ++start) {
    RdmSdk* sdk = CreateSdk();
    EXPECT_EQ(RdmApi::GetRdmStatus(), RdmStatus::NOT_INIT);
    Init();
    driver.StepFrames(2);
    EXPECT_EQ(RdmApi::GetRdmStatus(), RdmStatus::RDM_OPEN);
    // Position 1 means the counter comes straight after the opening brace. On the second pass the
    // text sought is "RDM_open_times":"2", since the stored count survives the first object.
    EXPECT_EQ(Param(events.back().second, "archieves").find("\"RDM_open_times\":\"" + std::to_string(start) + "\""), 1u);
    // Takes effect at once. Were the old object still there, the next CreateSdk would be a second
    // one and destroy itself.
    driver.engine.DestroyImmediate(&sdk->GetGameObject());
  }
  EXPECT_EQ(RdmApi::GetRdmStatus(), RdmStatus::NOT_INIT);
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(RdmSdkTest, WithoutTheSdkObjectGettersAreZeroAndActionsNothing) {
  Init();
  RdmApi::AddCashWithType(CoinRuleType::Fixed, "PayPal", 3.0f);
  RdmApi::SetLevel(4);
  RdmApi::IncShowAdNumber();
  RdmApi::CollectCash(CanShowResult::Success("PayPal", true, PickCondition::direct, CoinRuleType::Fixed, 1.0f));
  // Neither callback may run: without the SDK object the submission is dropped silently and not
  // reported as a failure.
  RdmApi::SendReviewWithAllAmount("a@b.com", "a@b.com", "PayPal", [](const std::string&, int32_t) { FAIL(); },
                                  [](int64_t, const std::string&) { FAIL(); });
  driver.StepFrames(2);
  EXPECT_TRUE(transport->sent.empty());
  EXPECT_EQ(RdmApi::GetRdmStatus(), RdmStatus::NOT_INIT);
  EXPECT_EQ(RdmApi::ShowCollectWithEvent("PayPal", "PassPP").reason, "rdmsdk is not init");
  EXPECT_FLOAT_EQ(RdmApi::GetCash("PayPal"), 0.0f);
  EXPECT_EQ(RdmApi::GetLevel(), 0);
  EXPECT_EQ(RdmApi::GetShowAdNumber(), 0);
  EXPECT_EQ(RdmApi::GetDayActive(), 0);
  // An empty index shows that the cash, level and advert calls above wrote nothing to the store.
  EXPECT_EQ(Prefs().GetString("RDM_all_keys"), "");
}

TEST_F(RdmSdkTest, ServerTimeDropsMilliseconds) {
  Serve(std::nullopt, 1797940800999);
  RdmSdk* sdk = CreateSdk();
  std::vector<int32_t> seconds;
  std::vector<int64_t> failures;
  RdmApi::GetTimestampFromNetwork(
      sdk, [&](int32_t s) { seconds.push_back(s); }, [&](int64_t code, const std::string&) { failures.push_back(code); });
  driver.StepFrames(2);
  // 1797940800999 ms becomes 1797940800 s. Rounding would give 1797940801, so the fraction is cut
  // off.
  EXPECT_EQ(seconds, std::vector<int32_t>{1797940800});

  transport->responder = [](const SentRequest&) { return std::optional<engine::HttpResult>(Answer200("<html>")); };
  RdmApi::GetTimestampFromNetwork(
      sdk, [&](int32_t s) { seconds.push_back(s); }, [&](int64_t code, const std::string&) { failures.push_back(code); });
  driver.StepFrames(2);
  // The HTTP status was 200, but the body holds no time, so the failure callback gets -1 and not
  // the status.
  EXPECT_EQ(failures, std::vector<int64_t>{-1});
}

TEST_F(RdmSdkTest, PendingRequestsDieWithTheirRunner) {
  // Returning nullopt leaves requests open until the test answers them by index.
  transport->responder = [](const SentRequest&) { return std::nullopt; };
  RdmSdk* sdk = CreateSdk();
  bool called = false;
  auto* holder = driver.engine.CreateGameObject("Holder");
  // An empty component suffices as runner, so the request's lifetime depends on that component and
  // not on the SDK object.
  struct Plain : engine::Component {};
  auto* component = holder->AddComponent<Plain>();
  RdmBase::HttpGET(component, "http://127.0.0.1:9/timestamp", [&](const NullableText&) { called = true; },
                   [&](int64_t, const std::string&) { called = true; });
  driver.StepFrame();
  // The SDK's own time request went out earlier, so the last entry is the one made for the holder.
  const size_t index = transport->sent.size() - 1;
  driver.engine.Destroy(holder);
  driver.StepFrame();
  EXPECT_TRUE(transport->sent[index].cancelled);
  // A late answer is forced in after the cancellation, to prove that it cannot reach callbacks
  // whose owner is gone.
  transport->Answer(index, Answer200("{}"));
  driver.StepFrames(2);
  EXPECT_FALSE(called);
  EXPECT_EQ(RdmSdk::GetInstance(), sdk);
}

// Grants the configuration to every test and leaves the submission answer to each one. Time
// requests are refused.
class RdmSubmissionTest : public RdmSdkTest {
 protected:
  void SetUp() override {
    RdmSdkTest::SetUp();
    submissionAnswer = std::nullopt;
    // Reads submissionAnswer when a request arrives, not when the responder is set, so a test can
    // change the answer between submissions. The text is kept as plain JSON and encrypted on the
    // way out.
    transport->responder = [this](const SentRequest& request) -> std::optional<engine::HttpResult> {
      if (request.url.ends_with("/mulitConfigV2")) return Answer200(Encrypt(kOpenConfig));
      if (request.url.ends_with("/submitV2") && submissionAnswer) return Answer200(Encrypt(*submissionAnswer));
      return Refused();
    };
  }

  std::optional<std::string> submissionAnswer;
  std::vector<std::pair<std::string, int32_t>> accepted;
  std::vector<std::pair<int64_t, std::string>> declined;

  ReviewSuccessDelegate OnAccepted() {
    return [this](const std::string& id, int32_t ts) { accepted.emplace_back(id, ts); };
  }
  ReviewFailDelegate OnDeclined() {
    return [this](int64_t code, const std::string& msg) { declined.emplace_back(code, msg); };
  }
};

// Init is not called, so the submission is dropped: no request and no callback, not even the
// failure one. A caller waiting for a reply would wait forever.
TEST_F(RdmSubmissionTest, IgnoredWhileTheRewardModeIsNotOpen) {
  CreateSdk();
  submissionAnswer = R"({"isSuccess": true, "data": {"reviewId": "r1", "timestamp": 5}})";
  RdmApi::SendReviewWithAllAmount("a@b.com", "a@b.com", "PayPal", OnAccepted(), OnDeclined());
  driver.StepFrames(2);
  EXPECT_TRUE(transport->To("/submitV2").empty());
  EXPECT_TRUE(accepted.empty());
  EXPECT_TRUE(declined.empty());
}

TEST_F(RdmSubmissionTest, AllAmountAcceptedDebitsAndStoresTheReviewId) {
  CreateSdk();
  Init();
  driver.StepFrames(2);
  ASSERT_EQ(RdmApi::GetRdmStatus(), RdmStatus::RDM_OPEN);
  RdmApi::AddCashWithType(CoinRuleType::Fixed, "PayPal", 12.5f);
  submissionAnswer = R"({"isSuccess": true, "data": {"reviewId": "rv-77", "timestamp": 1797940800}})";
  RdmApi::SendReviewWithAllAmount("player@example.com", "pp.account@example.com", "PayPal", OnAccepted(), OnDeclined());
  driver.StepFrames(2);

  const auto posts = transport->To("/submitV2");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0]->url, "http://127.0.0.1:9/submitV2");
  const std::string body = Decrypt(posts[0]->body);
  // Only the start of the body is fixed as text, because the stored counters follow it. The whole
  // balance of 12.5 serves as both the amount and the item value.
  EXPECT_EQ(body.find(R"({"gameId":"puzzle","packageName":"com.example.puzzle","system":"android","deviceId":"device-1","idfa":"idfa-1","cashInfo":{"amount":12.5,"paypalAccount":"pp.account@example.com","email":"player@example.com","itemName":"AllAmount","itemValue":12.5,"itemCurrency":"PayPal"},"achievement":{)"),
            0u)
      << body;
  EXPECT_EQ(Json::parse(body)["achievement"]["RDM_cash_amount_PayPal"], "12.5");
  EXPECT_TRUE(capture.Contains("rdm:http://127.0.0.1:9/submitV2 : {\"gameId\""));
  // The debug line stays, with the payout account, e-mail address and device ids masked.
  EXPECT_TRUE(capture.Contains(R"("deviceId":"de***","idfa":"id***","cashInfo":{"amount":12.5,"paypalAccount":"pp***","email":"pl***")"));
  for (const char* personal : {"pp.account@example.com", "player@example.com", "device-1", "idfa-1"}) {
    EXPECT_FALSE(capture.Contains(personal)) << personal;
  }

  EXPECT_EQ(accepted, (std::vector<std::pair<std::string, int32_t>>{{"rv-77", 1797940800}}));
  EXPECT_FLOAT_EQ(RdmApi::GetCash("PayPal"), 0.0f);
  // Each id is appended with a comma in front, so the list starts with one even when it holds a
  // single id.
  EXPECT_EQ(RdmStore::GetString("review_ids"), ",rv-77");
  EXPECT_FALSE(Prefs().HasUnsavedChanges());
}

TEST_F(RdmSubmissionTest, ItemSubmissionNumbersAndRefusals) {
  CreateSdk();
  Init();
  driver.StepFrames(2);
  // 10.1 has no exact float form, so the checks below show that it is sent as 10.1 without
  // trailing digits. The item value goes out as 10, without a decimal part.
  RdmApi::AddCashWithType(CoinRuleType::Rand, "PayPal", 10.1f);
  const RdmItem* item = RdmApi::GetRdmItemByIndex("PayPal", 0);
  ASSERT_NE(item, nullptr);
  submissionAnswer = R"({"isSuccess": false, "msg": "limit"})";
  RdmApi::SendReviewByItem("player@example.com", "acct", *item, OnAccepted(), OnDeclined());
  driver.StepFrames(2);
  const Json body = Json::parse(Decrypt(transport->To("/submitV2").at(0)->body));
  EXPECT_EQ(body["cashInfo"]["amount"].dump(), "10.1");
  EXPECT_EQ(body["cashInfo"]["itemValue"].dump(), "10");
  // The server's msg is appended to a fixed text, and the code is -1 because the request itself
  // succeeded.
  EXPECT_EQ(declined, (std::vector<std::pair<int64_t, std::string>>{{-1, "review is not pass right now.limit"}}));
  EXPECT_TRUE(capture.Contains("rdm:review is not pass right now. reason:limit"));
  EXPECT_FLOAT_EQ(RdmApi::GetCash("PayPal"), 10.1f);

  // Answers that do not have the documented shape go to the failure callback, changing nothing.
  for (const char* answer : {R"({"isSuccess": true, "data": {"reviewId": 5, "timestamp": 1}})",
                             R"({"isSuccess": true, "data": {"reviewId": "x", "timestamp": 99999999999}})",
                             R"([1])"}) {
    declined.clear();
    submissionAnswer = answer;
    RdmApi::SendReviewByItem("player@example.com", "acct", *item, OnAccepted(), OnDeclined());
    driver.StepFrames(2);
    // The answers are a numeric reviewId, a timestamp above the 32-bit limit of 2147483647, and an
    // array in place of an object. Each must cause one failure call, and the balance stays at
    // 10.1.
    ASSERT_EQ(declined.size(), 1u) << answer;
    EXPECT_EQ(declined[0].first, -1);
  }
  EXPECT_TRUE(accepted.empty());
  EXPECT_FLOAT_EQ(RdmApi::GetCash("PayPal"), 10.1f);

  // A failed POST reaches the failure callback with its status unchanged.
  declined.clear();
  transport->responder = [](const SentRequest&) {
    engine::HttpResult result;
    result.status = 503;
    return std::optional<engine::HttpResult>(result);
  };
  RdmApi::SendReviewByItem("player@example.com", "acct", *item, OnAccepted(), OnDeclined());
  driver.StepFrames(2);
  ASSERT_EQ(declined.size(), 1u);
  // A failed request passes on its HTTP status, here 503, whereas an answer that arrives but is
  // refused or malformed gives -1.
  EXPECT_EQ(declined[0].first, 503);
}

}  // namespace
}  // namespace RdmNS
