// The three routes through a real client against the real executable on loopback, on SQLite
// and on PostgreSQL.

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/crypto/Aes128Ecb.h"
#include "engine/crypto/Base64.h"
#include "server/common/Database.h"
#include "server/redeem/SubmissionStore.h"
#include "tests/server/redeem/RedeemTestSupport.h"
#include "tests/server/support/PgCluster.h"
#include "tests/server/support/Subprocess.h"

namespace server::redeem::test {
namespace {

using nlohmann::json;
using server::test::HttpClient;

enum class Backend { Sqlite, Postgres };

std::string NewDatabase(Backend backend, const TempDir& dir) {
  if (backend == Backend::Postgres) return server::test::PgCluster::Shared().CreateDatabase();
  return "sqlite:" + (dir / "redeem.db");
}

class SubmitTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    server = std::make_unique<RedeemServer>(NewDatabase(GetParam(), dir));
    store = std::make_unique<SubmissionStore>(server->DbUrl(), 1);
  }
  WireAnswer Send(const Submission& s) { return PostRaw(client, server->Url("/submitV2"), Encrypt(s.Json())); }

  TempDir dir;
  std::unique_ptr<RedeemServer> server;
  std::unique_ptr<SubmissionStore> store;
  HttpClient client;
};

TEST_P(SubmitTest, DecisionsAndRecords) {
  struct Case {
    const char* what;
    Submission submission;
    std::optional<std::string_view> msg;  // none: accepted
  };
  auto with = [](auto change) {
    Submission s;
    change(s);
    return s;
  };
  std::vector<Case> cases = {
      {"accepted", with([](Submission&) {}), std::nullopt},
      {"account not an address", with([](Submission& s) { s.account = "not-an-address"; s.itemName = "A"; }),
       kDeclineAccount},
      {"account host without dot", with([](Submission& s) { s.account = "player@example"; s.itemName = "B"; }),
       kDeclineAccount},
      {"e-mail not an address", with([](Submission& s) { s.email = "player@@example.com"; s.itemName = "C"; }),
       kDeclineEmail},
      {"amount below value", with([](Submission& s) { s.amount = 99.99; s.itemName = "D"; }), kDeclineAmount},
      {"amount equal to value", with([](Submission& s) { s.amount = 100; s.itemName = "E"; }), std::nullopt},
      {"same item still pending", with([](Submission& s) { s.achievementNonce = "2"; }), kDeclinePending},
      {"same item on another device", with([](Submission& s) { s.deviceId = "device-2"; }), std::nullopt},
      {"same item of another currency", with([](Submission& s) { s.itemCurrency = "Amazon"; }), std::nullopt},
  };
  int64_t before = NowSeconds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WireAnswer a = Send(c.submission);
    ASSERT_EQ(a.status, 200) << a.raw;
    ASSERT_TRUE(a.json) << a.raw;
    if (c.msg) {
      EXPECT_EQ(*a.json, (json{{"isSuccess", false}, {"msg", *c.msg}}));
    } else {
      ASSERT_EQ((*a.json)["isSuccess"], true) << a.json->dump();
      const json& data = (*a.json)["data"];
      ASSERT_TRUE(data["reviewId"].is_string());
      ASSERT_TRUE(data["timestamp"].is_number_integer());
      EXPECT_GE(data["timestamp"].get<int64_t>(), before);
      EXPECT_LE(data["timestamp"].get<int64_t>(), NowSeconds());
      EXPECT_LE(data["timestamp"].get<int64_t>(), INT32_MAX);
    }
  }
  // Every submission is recorded with its decision; accounts are kept for the operator.
  auto records = store->List("", 100);
  ASSERT_EQ(records.size(), cases.size());
  std::reverse(records.begin(), records.end());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(records[i].status, cases[i].msg ? "declined" : "pending");
    EXPECT_EQ(records[i].reason, cases[i].msg ? std::string(*cases[i].msg) : "");
    EXPECT_EQ(records[i].account, cases[i].submission.account);
    EXPECT_EQ(records[i].email, cases[i].submission.email);
    EXPECT_EQ(records[i].deviceId, cases[i].submission.deviceId);
    EXPECT_EQ(records[i].itemName, cases[i].submission.itemName);
    EXPECT_DOUBLE_EQ(records[i].itemValue, cases[i].submission.itemValue);
    EXPECT_EQ(json::parse(records[i].achievementJson)["RDM_nonce"], cases[i].submission.achievementNonce);
  }
  // Personal data never reaches the log.
  std::string log = server->Process().Stderr();
  EXPECT_EQ(log.find("player@example.com"), std::string::npos);
  EXPECT_EQ(log.find(kTestKey), std::string::npos);
}

TEST_P(SubmitTest, IdenticalRetryGetsTheFirstAnswerAndRecordsNothing) {
  Submission accepted;
  Submission declined;
  declined.amount = 1;
  declined.itemName = "Other";
  for (const Submission* s : {&accepted, &declined}) {
    std::string body = Encrypt(s->Json());
    WireAnswer first = PostRaw(client, server->Url("/submitV2"), body);
    ASSERT_EQ(first.status, 200);
    int64_t count = store->Count();
    for (int retry = 0; retry < 3; ++retry) {
      WireAnswer again = PostRaw(client, server->Url("/submitV2"), body);
      ASSERT_EQ(again.status, 200);
      EXPECT_EQ(*again.json, *first.json);
    }
    EXPECT_EQ(store->Count(), count);
  }
  // The same request resent after a restart is still recognised: the claim is in the database.
  server->Restart();
  WireAnswer afterRestart = PostRaw(client, server->Url("/submitV2"), Encrypt(accepted.Json()));
  EXPECT_EQ((*afterRestart.json)["isSuccess"], true);
  EXPECT_EQ(store->Count(), 2);
}

TEST_P(SubmitTest, DecidedSubmissionFreesTheItem) {
  Submission s;
  ASSERT_EQ((*Send(s).json)["isSuccess"], true);
  auto pending = store->List("pending", 10);
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(store->Decide(pending[0].id, false, "paid elsewhere", 1), "");
  EXPECT_NE(store->Decide(pending[0].id, true, "", 2), "");  // only a pending one can be decided
  s.achievementNonce = "after-reject";
  EXPECT_EQ((*Send(s).json)["isSuccess"], true);
}

// The database ends every session of the service (a failover would): the next submission
// reconnects instead of failing.
TEST(RedeemPostgres, DatabaseSessionsLostAndBack) {
  RedeemServer server(server::test::PgCluster::Shared().CreateDatabase());
  HttpClient client;
  auto send = [&](const std::string& device) {
    Submission s;
    s.deviceId = device;
    return PostRaw(client, server.Url("/submitV2"), Encrypt(s.Json()));
  };
  ASSERT_EQ((*send("device-before").json)["isSuccess"], true);
  auto admin = Database::Open(server.DbUrl());
  admin->Query("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
               "WHERE datname = current_database() AND pid <> pg_backend_pid()");
  WireAnswer a = send("device-after");
  ASSERT_EQ(a.status, 200) << a.raw;
  EXPECT_EQ((*a.json)["isSuccess"], true);
  EXPECT_EQ(client.Get(server.Url("/readyz")).status, 200);
  EXPECT_EQ(SubmissionStore(server.DbUrl(), 1).List("pending", 10).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Backends, SubmitTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return info.param == Backend::Sqlite ? "Sqlite" : "Postgres"; });

class RoutesTest : public ::testing::Test {
 protected:
  TempDir dir;
  HttpClient client;
};

TEST_F(RoutesTest, ConfigDocumentPerGameChannelAndDefault) {
  std::string rules = dir / "rules";
  std::filesystem::create_directory(rules);
  std::string open = ReadFile(ShippedRules() + "/default.json");
  std::string closed = ReadFile(ShippedRules() + "/closed/default.json");
  std::string channelDoc = R"({"isSuccess": true, "data": {"mulit_currency": []}})";
  WriteFile(rules + "/default.json", open);
  WriteFile(rules + "/gamex.json", closed);
  WriteFile(rules + "/gamex@facebook.json", channelDoc);
  RedeemServer server("sqlite:" + (dir / "r.db"), {}, rules);

  struct Case {
    const char* gameId;
    const char* channel;
    const std::string& expected;
  } cases[] = {
      {"gamex", "facebook", channelDoc}, {"gamex", "organic", closed}, {"gamey", "facebook", open},
      {"", "", open},                    {"../default", "x", open},    {"gamex@facebook", "", open},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gameId) + " / " + c.channel);
    auto r = client.Post(server.Url("/mulitConfigV2"), Encrypt(ConfigBody(c.gameId, c.channel).dump()),
                         {"Content-Type: text/plain"});
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(Decrypt(r.body), c.expected);
  }
}

TEST_F(RoutesTest, ClosedRulesAnswerTheClosedDocument) {
  RedeemServer server("sqlite:" + (dir / "r.db"), {}, ShippedRules() + "/closed");
  WireAnswer a = PostJson(client, server.Url("/mulitConfigV2"), ConfigBody("trickpuzzle", "organic"));
  ASSERT_EQ(a.status, 200);
  EXPECT_EQ(*a.json, (json{{"isSuccess", false}}));
}

TEST_F(RoutesTest, RulesReloadOnChangeAndRefuseBrokenFiles) {
  std::string rules = dir / "rules";
  std::filesystem::create_directory(rules);
  std::string first = R"({"isSuccess": false})";
  WriteFile(rules + "/default.json", first);
  RedeemServer server("sqlite:" + (dir / "r.db"), {"--rules-poll-ms", "100"}, rules);
  auto serving = [&] {
    auto r = client.Post(server.Url("/mulitConfigV2"), Encrypt(ConfigBody("g", "c").dump()));
    return Decrypt(r.body).value_or("");
  };
  auto waitFor = [&](auto done) {
    for (int i = 0; i < 100 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return done();
  };
  ASSERT_EQ(serving(), first);

  // A broken file: the parser's message is logged, the old document keeps serving.
  WriteFile(rules + "/default.json", R"({"isSuccess": true, "data": {"mulit_currency": [{"currency": 1}]}})");
  ASSERT_TRUE(waitFor([&] { return server.Process().Stderr().find("rules refused") != std::string::npos; }));
  std::string log = server.Process().Stderr();
  EXPECT_NE(log.find("default.json: data.mulit_currency[0].currency: expected a string"), std::string::npos) << log;
  EXPECT_EQ(serving(), first);

  // A sound file replaces it.
  std::string second = R"({"isSuccess": true, "data": {"mulit_currency": []}})";
  WriteFile(rules + "/default.json", second);
  EXPECT_TRUE(waitFor([&] { return serving() == second; }));

  // SIGHUP reloads at once, too (here: a new game-specific document).
  WriteFile(rules + "/g.json", first);
  ::kill(server.Process().Pid(), SIGHUP);
  EXPECT_TRUE(waitFor([&] { return serving() == first; }));
}

TEST_F(RoutesTest, RefusesToStartOnBrokenRulesOrABadKey) {
  std::string rules = dir / "rules";
  std::filesystem::create_directory(rules);
  WriteFile(rules + "/default.json", R"({"isSuccess": "yes"})");
  auto broken = server::test::RunCommand({REDEEM_SERVER_EXE, "--listen", "127.0.0.1:0", "--db",
                                          "sqlite:" + (dir / "r.db"), "--rules", rules});
  EXPECT_EQ(broken.exitCode, 2);
  EXPECT_NE(broken.output.find("default.json: isSuccess: expected a boolean"), std::string::npos) << broken.output;

  std::filesystem::remove(rules + "/default.json");
  WriteFile(rules + "/g.json", R"({"isSuccess": false})");
  auto noDefault = server::test::RunCommand({REDEEM_SERVER_EXE, "--db", "sqlite:" + (dir / "r.db"), "--rules", rules});
  EXPECT_EQ(noDefault.exitCode, 2);
  EXPECT_NE(noDefault.output.find("expected a file default.json"), std::string::npos) << noDefault.output;

  setenv("REDEEM_AES_KEY", "short-key", 1);
  auto badKey = server::test::RunCommand({REDEEM_SERVER_EXE, "--db", "sqlite:" + (dir / "r.db")});
  setenv("REDEEM_AES_KEY", kTestKey, 1);
  EXPECT_EQ(badKey.exitCode, 2);
  EXPECT_NE(badKey.output.find("REDEEM_AES_KEY: expected a key of exactly 16 bytes"), std::string::npos);
  EXPECT_EQ(badKey.output.find("short-key"), std::string::npos);
}

TEST_F(RoutesTest, TimestampIsMillisecondsUtc) {
  RedeemServer server("sqlite:" + (dir / "r.db"));
  auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::system_clock::now().time_since_epoch()).count();
  auto r = client.Get(server.Url("/timestamp"));
  auto after = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch()).count();
  ASSERT_EQ(r.status, 200);
  json j = json::parse(r.body);
  ASSERT_TRUE(j["timestamp"].is_number_integer());
  EXPECT_GE(j["timestamp"].get<int64_t>(), before);
  EXPECT_LE(j["timestamp"].get<int64_t>(), after);
}

TEST_F(RoutesTest, BadBodiesAreRefusedAndChangeNothing) {
  std::string dbUrl = "sqlite:" + (dir / "r.db");
  RedeemServer server(dbUrl);
  std::string valid = Submission().Json();
  std::string cipher = *engine::crypto::Base64Decode(Encrypt(valid));
  std::string badPadding = cipher;
  badPadding.back() ^= 0x5a;
  std::string undecryptable[] = {
      "",
      "not base64 at all!",
      "QUJD",                                             // decodes to 3 bytes: not a block multiple
      engine::crypto::Base64Encode(cipher.substr(0, 15)),  // truncated block
      engine::crypto::Base64Encode(badPadding),
      Encrypt(valid, "AnotherKey-98765"),
      Encrypt(valid) + "\n",
  };
  for (const char* path : {"/submitV2", "/mulitConfigV2"}) {
    std::optional<server::test::HttpResult> firstAnswer;
    for (const std::string& body : undecryptable) {
      SCOPED_TRACE(std::string(path) + " body " + body.substr(0, 20));
      auto r = client.Post(server.Url(path), body, {"Content-Type: text/plain"});
      EXPECT_EQ(r.status, 400);
      if (!firstAnswer) firstAnswer = r;
      EXPECT_EQ(r.body, firstAnswer->body);
    }
  }

  struct Case {
    const char* path;
    std::string plaintext;
    const char* field;
  };
  auto edit = [&](auto change) {
    json j = json::parse(valid);
    change(j);
    return j.dump();
  };
  auto editConfig = [&](auto change) {
    json j = ConfigBody("g", "c");
    change(j);
    return j.dump();
  };
  Case cases[] = {
      {"/submitV2", "not json", "body"},
      {"/submitV2", "[1, 2]", "body"},
      {"/submitV2", edit([](json& j) { j.erase("gameId"); }), "gameId"},
      {"/submitV2", edit([](json& j) { j["deviceId"] = 7; }), "deviceId"},
      {"/submitV2", edit([](json& j) { j["cashInfo"] = "x"; }), "cashInfo"},
      {"/submitV2", edit([](json& j) { j["cashInfo"]["amount"] = "150"; }), "cashInfo.amount"},
      {"/submitV2", edit([](json& j) { j["cashInfo"].erase("paypalAccount"); }), "cashInfo.paypalAccount"},
      {"/submitV2", edit([](json& j) { j["cashInfo"]["email"] = nullptr; }), "cashInfo.email"},
      {"/submitV2", edit([](json& j) { j["cashInfo"]["itemValue"] = json::array(); }), "cashInfo.itemValue"},
      {"/submitV2", edit([](json& j) { j.erase("achievement"); }), "achievement"},
      {"/mulitConfigV2", editConfig([](json& j) { j["channel"] = 3; }), "channel"},
      {"/mulitConfigV2", editConfig([](json& j) { j.erase("gameId"); }), "gameId"},
      {"/mulitConfigV2", "\"just a string\"", "body"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plaintext);
    auto r = client.Post(server.Url(c.path), Encrypt(c.plaintext), {"Content-Type: text/plain"});
    EXPECT_EQ(r.status, 400);
    json error = json::parse(r.body, nullptr, false);
    ASSERT_TRUE(error.is_object()) << r.body;
    std::string text = error["error"];
    EXPECT_EQ(text.rfind(std::string(c.field) == "body" ? "body" : "field '" + std::string(c.field) + "'", 0), 0u)
        << text;
  }

  auto tooLarge = client.Post(server.Url("/submitV2"), std::string(64 * 1024 + 1, 'A'));
  EXPECT_EQ(tooLarge.status, 413);
  auto justFits = client.Post(server.Url("/submitV2"), std::string(64 * 1024, 'A'));
  EXPECT_EQ(justFits.status, 400);

  EXPECT_EQ(SubmissionStore(dbUrl, 1).Count(), 0);
  EXPECT_EQ(client.Get(server.Url("/readyz")).status, 200);
}

}  // namespace
}  // namespace server::redeem::test
