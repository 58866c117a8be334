/*
 * Runs the log service inside the test process and talks to it over real HTTP, then reads the
 * SQLite file through a separate LogStore to see what was kept. Each test calls Start() first,
 * because that builds the service from flags and fills in the upload address. The tests cover
 * which uploads are accepted, how resent records are recognised, and what the client is told when
 * a body is too large or the queue is full. A refused upload is also checked to have stored
 * nothing.
 */
#include "server/logs/LogService.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "server/common/TimeFormat.h"
#include "tests/server/logs/Uploads.h"
#include "tests/server/support/HttpClient.h"

namespace server::logs {
namespace {

using server::test::HttpClient;
using namespace server::logs::test;

class LogServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/logservice-XXXXXX";
    dir = mkdtemp(tmpl);
    dbUrl = "sqlite:" + dir + "/logs.db";
  }
  void TearDown() override {
    // The service goes first, so that it is no longer using the database file when the directory
    // is removed.
    service.reset();
    std::filesystem::remove_all(dir);
  }
  // Goes through the same defaults and flag parsing as a configured service. A test can pass a
  // smaller queue to provoke refusals.
  void Start(size_t queueBatches = 64) {
    Config config(LogServiceDefaults());
    config.LoadFlags({"--listen", "127.0.0.1:0", "--db", dbUrl, "--queue-batches", std::to_string(queueBatches)});
    service = std::make_unique<LogService>(LogServiceOptions::FromConfig(config));
    service->Start();
    // The port is known only after Start(), since port 0 asks the system for a free one.
    url = "http://127.0.0.1:" + std::to_string(service->Http().BoundAddress().port) + kTrack;
  }
  // Opens the database afresh on each call, so it sees what was written to the file and not what
  // the service holds in memory.
  std::vector<StoredRecord> Stored(LogQuery q = {}) { return LogStore(dbUrl).Query(q); }

  std::string dir, dbUrl, url;
  std::unique_ptr<LogService> service;
  HttpClient client;
};

TEST_F(LogServiceTest, ChecksHeadersAndShapeAndStoresNothingOfABadBatch) {
  Start();
  // A valid body shared by the header cases, so the header under test is the only thing that can
  // cause the refusal.
  const std::string good = Batch("dev", "s", 0, 2);
  const std::string accented = R"({"__logs__":[{"ev":"game_start","model":"Pixél Ünö"}]})";
  // What a count of characters instead of bytes would announce: UTF-8 continuation bytes left out.
  size_t accentedChars = 0;
  // In UTF-8 a continuation byte has the form 10xxxxxx, so masking with 0xC0 gives 0x80. Counting
  // the other bytes counts characters.
  for (unsigned char c : accented) accentedChars += (c & 0xC0) != 0x80;
  // The accented letters é, Ü and ö take two bytes each, which makes the body 3 bytes longer than
  // its character count.
  ASSERT_EQ(accented.size(), accentedChars + 3);
  struct Case {
    const char* name;
    std::string body;
    std::vector<std::string> headers;
    long status;
    // A part of the error text that must appear, not the whole of it. It pins down which check
    // refused the body, as many cases share status 400.
    std::string message;
  } cases[] = {
      // "Content-Type:" with nothing after it makes the client leave the header out.
      {"no content type", good, {"Content-Type:", "x-log-apiversion: 0.6.0", "x-log-bodyrawsize: " + std::to_string(good.size())},
       415, "header Content-Type: missing"},
      {"text content type", good,
       {"Content-Type: text/plain", "x-log-apiversion: 0.6.0", "x-log-bodyrawsize: " + std::to_string(good.size())},
       415, "got 'text/plain'"},
      {"other charset", good,
       {"Content-Type: application/json; charset=latin1", "x-log-apiversion: 0.6.0",
        "x-log-bodyrawsize: " + std::to_string(good.size())},
       415, "expected application/json"},
      {"no api version", good,
       {"Content-Type: application/json", "x-log-bodyrawsize: " + std::to_string(good.size())}, 400,
       "header x-log-apiversion: missing"},
      {"old api version", good,
       {"Content-Type: application/json", "x-log-apiversion: 0.5.0",
        "x-log-bodyrawsize: " + std::to_string(good.size())},
       400, "expected 0.6.0, got '0.5.0'"},
      {"no raw size", good, {"Content-Type: application/json", "x-log-apiversion: 0.6.0"}, 400,
       "header x-log-bodyrawsize: missing"},
      {"raw size not a number", good,
       {"Content-Type: application/json", "x-log-apiversion: 0.6.0", "x-log-bodyrawsize: 12kb"}, 400,
       "expected a decimal byte count"},
      {"raw size off by one", good,
       {"Content-Type: application/json", "x-log-apiversion: 0.6.0",
        "x-log-bodyrawsize: " + std::to_string(good.size() + 1)},
       400, "but the body has " + std::to_string(good.size())},
      {"raw size in characters", accented,
       {"Content-Type: application/json", "x-log-apiversion: 0.6.0",
        "x-log-bodyrawsize: " + std::to_string(accentedChars)},
       400, "says " + std::to_string(accentedChars) + " bytes but the body has " + std::to_string(accented.size())},
      {"not json", "{\"__logs__\": [", Headers("{\"__logs__\": ["), 400, "body: not valid JSON"},
      {"top level list", "[]", Headers("[]"), 400, "expected an object {\"__logs__\": [...]}, got a list"},
      {"no logs key", "{}", Headers("{}"), 400, "body: missing the key \"__logs__\""},
      {"extra key", R"({"__logs__":[{}],"__topic__":"x"})", Headers(R"({"__logs__":[{}],"__topic__":"x"})"), 400,
       "unexpected key \"__topic__\""},
      {"logs not a list", R"({"__logs__":{}})", Headers(R"({"__logs__":{}})"), 400,
       "__logs__: expected a list of records, got an object"},
      {"empty list", R"({"__logs__":[]})", Headers(R"({"__logs__":[]})"), 400, "got an empty list"},
      {"record not an object", R"({"__logs__":[{"a":"1"},"x"]})", Headers(R"({"__logs__":[{"a":"1"},"x"]})"), 400,
       "__logs__[1]: expected a flat object, got a string"},
      {"number value", R"({"__logs__":[{"a":"1"},{"b":"2"},{"ev":"x","n":3}]})",
       Headers(R"({"__logs__":[{"a":"1"},{"b":"2"},{"ev":"x","n":3}]})"), 400,
       "__logs__[2].\"n\": expected a string value, got a number"},
      {"nested object", R"({"__logs__":[{"value":{"a":"b"}}]})", Headers(R"({"__logs__":[{"value":{"a":"b"}}]})"),
       400, "__logs__[0].\"value\": expected a string value, got an object"},
      {"null value", R"({"__logs__":[{"uid":null}]})", Headers(R"({"__logs__":[{"uid":null}]})"), 400,
       "got null"},
      {"bool value", R"({"__logs__":[{"debug":true}]})", Headers(R"({"__logs__":[{"debug":true}]})"), 400,
       "got a boolean"},
      {"number too large", R"({"__logs__":[{"ev":"x","n":1e400}]})", Headers(R"({"__logs__":[{"ev":"x","n":1e400}]})"),
       400, "body: a number is too large"},
      // The first "deviceId" would be indexed, the second would reach anyone reading the record.
      {"repeated key", R"({"__logs__":[{"deviceId":"a","logIndex":"0","deviceId":"b"}]})",
       Headers(R"({"__logs__":[{"deviceId":"a","logIndex":"0","deviceId":"b"}]})"), 400,
       "__logs__[0].\"deviceId\": key given more than once"},
      {"U+0000 in an id", R"({"__logs__":[{"deviceId":"dev\u0000ice","sessionId":"s","logIndex":"0"}]})",
       Headers(R"({"__logs__":[{"deviceId":"dev\u0000ice","sessionId":"s","logIndex":"0"}]})"), 400,
       "__logs__[0].\"deviceId\": U+0000 is not allowed in an id"},
  };
  // All cases run against one service and one database, so a record stored by any of them is found
  // by the check after the loop.
  for (const Case& c : cases) {
    auto r = client.Post(url, c.body, c.headers);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.body;
    // The last argument turns off exceptions while parsing. A reply without an "error" key gives
    // an empty text, which then fails the search below.
    std::string error = nlohmann::json::parse(r.body, nullptr, false).value("error", "");
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << r.body;
  }
  // Some of the refused lists begin with a valid record, such as {"a":"1"} followed by "x", so
  // this also shows that a batch is refused as a whole.
  EXPECT_TRUE(Stored().empty());

  // The accepted forms: the client's exact headers, no charset, and bytes counted right.
  EXPECT_EQ(client.Post(url, good, Headers(good)).status, 200);
  EXPECT_EQ(client.Post(url, accented, Headers(accented)).body, "{}");
  std::string plain = Batch("dev2", "s", 0, 1);
  EXPECT_EQ(client.Post(url, plain,
                        {"Content-Type: application/json", "x-log-apiversion: 0.6.0",
                         "x-log-bodyrawsize: " + std::to_string(plain.size())})
                .status,
            200);
  // 2 records from the good batch, 1 accented and 1 from the second device.
  EXPECT_EQ(Stored().size(), 4u);
}

TEST_F(LogServiceTest, StoresEachRecordAsJsonWithItsReceiveTime) {
  Start();
  const std::string body =
      R"({"__logs__":[{"value":"{\"b\":\"x\"}","ev":"ad_show","deviceId":"d","sessionId":"s","logIndex":"7","name":"Ünö \"q\"\n"}]})";
  // The service runs in this process and uses the same clock, so the receive time must lie between
  // the two readings.
  int64_t before = NowUnixMicros();
  auto r = client.Post(url, body, Headers(body));
  int64_t after = NowUnixMicros();
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, "{}");
  auto stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  // The stored text must equal the uploaded record exactly: same key order, same escapes, and
  // accented letters left as they are. The nested JSON in "value" stays a string.
  EXPECT_EQ(stored[0].json,
            R"({"value":"{\"b\":\"x\"}","ev":"ad_show","deviceId":"d","sessionId":"s","logIndex":"7","name":"Ünö \"q\"\n"})");
  EXPECT_GE(stored[0].receivedAtMicros, before);
  EXPECT_LE(stored[0].receivedAtMicros, after);
}

TEST_F(LogServiceTest, AResentBatchIsStoredOnce) {
  Start();
  std::string batch = Batch("dev", "s1", 0, 100);
  ASSERT_EQ(client.Post(url, batch, Headers(batch)).status, 200);
  ASSERT_EQ(client.Post(url, batch, Headers(batch)).status, 200);  // the answer was lost; the client resends
  // Covers indexes 90 to 109: the first 10 are already stored and the other 10 are new, so a batch
  // can be partly duplicate and still be answered 200.
  std::string overlap = Batch("dev", "s1", 90, 20);
  ASSERT_EQ(client.Post(url, overlap, Headers(overlap)).status, 200);
  // Indexes 0 to 4 exist in session s1, but the session is part of the key, so these count as new.
  std::string otherSession = Batch("dev", "s2", 0, 5);
  ASSERT_EQ(client.Post(url, otherSession, Headers(otherSession)).status, 200);
  // Without the full key there is nothing to dedupe on: stored every time.
  std::string keyless = R"({"__logs__":[{"ev":"heartbeat","deviceId":"dev","logIndex":"1"}]})";
  ASSERT_EQ(client.Post(url, keyless, Headers(keyless)).status, 200);
  ASSERT_EQ(client.Post(url, keyless, Headers(keyless)).status, 200);
  // Session s1 ends with indexes 0 to 109, s2 adds 5, and the keyless record is stored twice.
  EXPECT_EQ(Stored().size(), 110u + 5u + 2u);
  // Cuts the upload path off the address to reach the server root.
  std::string metrics = client.Get(url.substr(0, url.find(kTrack)) + "/metrics").body;
  EXPECT_NE(metrics.find("log_records_stored_total 117"), std::string::npos) << metrics;
  // 100 from the full resend and 10 from the overlap. The keyless records do not count as
  // duplicates.
  EXPECT_NE(metrics.find("log_records_duplicate_total 110"), std::string::npos);
}

TEST_F(LogServiceTest, BodiesOver10MiBGet413) {
  Start();
  // 10 times 2^20 is 10485760 bytes, and a body of exactly this size is still accepted.
  const size_t limit = 10u << 20;
  // Builds a valid one-record body of exactly the given size by padding, so the two bodies differ
  // only by one byte. The total must be at least the length of head and tail together.
  auto sized = [](size_t total) {
    const std::string head = R"({"__logs__":[{"ev":"big","pad":")", tail = R"("}]})";
    return head + std::string(total - head.size() - tail.size(), 'x') + tail;
  };
  std::string atLimit = sized(limit), over = sized(limit + 1);
  EXPECT_EQ(client.Post(url, atLimit, Headers(atLimit)).status, 200);
  auto r = client.Post(url, over, Headers(over));
  EXPECT_EQ(r.status, 413);
  // Only the body at the limit was stored.
  EXPECT_EQ(Stored().size(), 1u);
}

TEST_F(LogServiceTest, AFullWriteQueueAnswers429AndStoresNothing) {
  // With room for no batches at all, every upload is refused, so the answer does not depend on
  // timing or on a second client.
  Start(/*queueBatches=*/0);
  std::string batch = Batch("dev", "s", 0, 100);
  auto r = client.Post(url, batch, Headers(batch));
  EXPECT_EQ(r.status, 429);
  // The client is told to wait one second before it tries again. The header is looked up by its
  // lower-case name.
  EXPECT_EQ(r.headers["retry-after"], "1");
  EXPECT_TRUE(Stored().empty());
}

TEST_F(LogServiceTest, ReadinessFollowsTheDatabase) {
  // Both probes are asked while the database is open and usable, so each must answer 200.
  Start();
  std::string base = url.substr(0, url.find(kTrack));
  EXPECT_EQ(client.Get(base + "/readyz").status, 200);
  EXPECT_EQ(client.Get(base + "/livez").status, 200);
}

}  // namespace
}  // namespace server::logs
