// "/prizeOrderV2" against the real executable on loopback, on SQLite and on PostgreSQL: an order
// is recorded once per request with the address exactly as sent, bad bodies are refused as
// "/submitV2" refuses them, the address never reaches the log, and rdmctl lists the orders.

#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "server/common/Database.h"
#include "server/redeem/RedeemCtl.h"
#include "server/redeem/SubmissionStore.h"
#include "tests/server/redeem/RedeemTestSupport.h"
#include "tests/server/support/PgCluster.h"

namespace server::redeem::test {
namespace {

using nlohmann::json;
using server::test::HttpClient;

enum class Backend { Sqlite, Postgres };

// A prize order as the client builds it; tests change fields from here.
struct PrizeOrder {
  // The defaults mix quotes, an emoji and non-Latin scripts, so that a wrong re-encoding anywhere
  // between the request and the table shows up.
  std::string deviceId = "device-1";
  int64_t prizeId = 2;
  double balance = 100;
  std::string name = "Dana O'Neil \"DJ\"";
  std::string phoneNumber = "+1 555 0100";
  std::string email = "winner@example.com";
  std::string addressLine1 = "12 Harbour Road 🏠";
  std::string addressLine2 = "شقة ٤";  // right-to-left text
  std::string city = "東京";

  // Equal fields dump to equal text, because nlohmann::json keeps object keys sorted. A resend can
  // therefore be built anew from the same struct.
  json Json() const {
    return {{"gameId", "trickpuzzle"},
            {"packageName", "com.example.trickpuzzle"},
            {"system", "android"},
            {"deviceId", deviceId},
            {"idfa", "idfa-1"},
            {"prizeInfo",
             {{"prizeId", prizeId}, {"prizeName", "Phone"}, {"currency", "iPhone12"}, {"balance", balance}}},
            {"address",
             {{"name", name},
              {"phoneNumber", phoneNumber},
              {"email", email},
              {"addressLine1", addressLine1},
              {"addressLine2", addressLine2},
              {"city", city}}}};
  }
};

class PrizeOrderTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    std::string db = GetParam() == Backend::Postgres ? server::test::PgCluster::Shared().CreateDatabase()
                                                     : "sqlite:" + (dir / "redeem.db");
    server = std::make_unique<RedeemServer>(db);
    // Opens the server's own database beside the running process, so tests can check rows without
    // going through HTTP.
    store = std::make_unique<SubmissionStore>(server->DbUrl(), 1);
  }
  WireAnswer Send(const std::string& body) { return PostRaw(client, server->Url("/prizeOrderV2"), body); }

  // Members are destroyed in reverse order, so the store and the server are gone before the
  // directory that holds the SQLite file.
  TempDir dir;
  std::unique_ptr<RedeemServer> server;
  std::unique_ptr<SubmissionStore> store;
  HttpClient client;
};

TEST_P(PrizeOrderTest, RecordedOncePerRequestWithTheAddressAsSent) {
  PrizeOrder first;
  PrizeOrder longLine;
  longLine.prizeId = 3;
  // One line far longer than an ordinary address and one with control characters: both must be
  // stored unshortened and unescaped.
  longLine.addressLine1 = std::string(10000, 'x');
  longLine.addressLine2 = "tab\tnewline\nescape\x1b[2J";

  std::vector<std::string> orderIds;
  for (const PrizeOrder* order : {&first, &longLine}) {
    std::string body = Encrypt(order->Json().dump());
    WireAnswer a = Send(body);
    ASSERT_EQ(a.status, 200) << a.raw;
    ASSERT_TRUE(a.json) << a.raw;
    ASSERT_EQ((*a.json)["isSuccess"], true) << a.json->dump();
    std::string orderId = (*a.json)["data"]["orderId"];
    EXPECT_GE(orderId.size(), 6u);
    EXPECT_EQ(orderId.find_first_not_of("0123456789"), std::string::npos) << orderId;
    // Kept in sending order, to be matched against the stored rows below.
    orderIds.push_back(orderId);
    // The client resends when an answer is lost: each copy gets the first answer, no new order.
    for (int retry = 0; retry < 2; ++retry) EXPECT_EQ(*Send(body).json, *a.json);
  }
  EXPECT_NE(orderIds[0], orderIds[1]);
  ASSERT_EQ(store->CountPrizeOrders(), 2);
  EXPECT_EQ(store->Count(), 0);  // no submission was made of it

  auto orders = store->ListPrizeOrders(10);
  ASSERT_EQ(orders.size(), 2u);
  // The list comes newest first, so the order sent first is at index 1.
  const PrizeOrderRecord& kept = orders[1];
  EXPECT_EQ(kept.orderId, orderIds[0]);
  EXPECT_EQ(kept.request.prizeId, 2);
  EXPECT_EQ(kept.request.currency, "iPhone12");
  EXPECT_DOUBLE_EQ(kept.request.balance, 100);
  EXPECT_EQ(kept.request.deviceId, "device-1");
  EXPECT_EQ(kept.request.gameId, "trickpuzzle");
  EXPECT_EQ(kept.request.name, first.name);
  EXPECT_EQ(kept.request.phoneNumber, first.phoneNumber);
  EXPECT_EQ(kept.request.email, first.email);
  EXPECT_EQ(kept.request.addressLine1, first.addressLine1);
  EXPECT_EQ(kept.request.addressLine2, first.addressLine2);
  EXPECT_EQ(kept.request.city, first.city);
  EXPECT_EQ(orders[0].request.addressLine1, longLine.addressLine1);
  EXPECT_EQ(orders[0].request.addressLine2, longLine.addressLine2);

  // A resend after a restart is still the same order: the claim is in the database.
  server->Restart();
  EXPECT_EQ((*Send(Encrypt(first.Json().dump())).json)["data"]["orderId"], orderIds[0]);
  // The store kept its own database connection over the server's restart, so it still sees the
  // same rows.
  EXPECT_EQ(store->CountPrizeOrders(), 2);

  std::string log = server->Process().Stderr();
  // Requiring the order's log line first gives the checks below something to prove: an empty log
  // would pass them all.
  EXPECT_NE(log.find("prize order"), std::string::npos) << log;
  // The device id and the encryption key are held to the same rule as the address fields.
  for (const std::string& personal : {first.name, first.phoneNumber, first.email, first.addressLine1,
                                      std::string("device-1"), std::string(kTestKey)}) {
    EXPECT_EQ(log.find(personal), std::string::npos) << personal;
  }
}

TEST_P(PrizeOrderTest, CopiesArrivingTogetherAreOneOrder) {
  // Two instances on one database (PostgreSQL) or one (SQLite), eight copies of each of three
  // orders sent at once: the claim lets one copy of each through.
  std::vector<std::unique_ptr<RedeemServer>> instances;
  // The second server on PostgreSQL shares nothing but the database with the first, so a claim
  // held in process memory would let duplicates through here.
  if (GetParam() == Backend::Postgres) instances.push_back(std::make_unique<RedeemServer>(server->DbUrl()));
  std::vector<std::string> bodies;
  for (int prize = 1; prize <= 3; ++prize) {
    PrizeOrder order;
    // The prize id is the only field that differs, and it is enough to make three separate orders.
    order.prizeId = prize;
    bodies.push_back(Encrypt(order.Json().dump()));
  }
  std::vector<std::thread> threads;
  std::mutex mutex;
  std::map<size_t, std::set<std::string>> ids;
  // t % 3 picks the order and t % 2 the server. Over 24 threads each order gets eight copies, and
  // with two servers four of them go to each.
  for (int t = 0; t < 24; ++t) {
    // t is captured by value because the loop goes on changing it while the threads run. The other
    // captures are references, valid because all threads are joined before the locals go away.
    threads.emplace_back([&, t] {
      HttpClient own;
      const size_t which = static_cast<size_t>(t) % bodies.size();
      RedeemServer& target = instances.empty() || t % 2 == 0 ? *server : *instances[0];
      WireAnswer a = PostRaw(own, target.Url("/prizeOrderV2"), bodies[which]);
      // Locked only after the answer is in, so the requests themselves overlap.
      std::lock_guard lock(mutex);
      // An answer without JSON is entered as its status, so one failed copy among good ones makes
      // the set larger than one and the check after the join reports it.
      ids[which].insert(a.json ? (*a.json)["data"]["orderId"].get<std::string>()
                               : "status " + std::to_string(a.status));
    });
  }
  for (auto& thread : threads) thread.join();
  for (auto& [which, seen] : ids) EXPECT_EQ(seen.size(), 1u) << "order " << which << ": " << *seen.begin();
  // Catches the case the sets cannot: if all copies of an order failed alike, its set would still
  // have one entry.
  EXPECT_EQ(store->CountPrizeOrders(), 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, PrizeOrderTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) {
                           return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

TEST(PrizeOrderRoute, BadBodiesAreRefusedAsSubmitRefusesThemAndRecordNothing) {
  TempDir dir;
  RedeemServer server("sqlite:" + (dir / "r.db"));
  HttpClient client;
  // Sends the same bytes to either route, so "/submitV2" serves as the reference for status and
  // body.
  auto post = [&](const char* path, const std::string& body) {
    return client.Post(server.Url(path), body, {"Content-Type: text/plain"});
  };
  std::string valid = PrizeOrder().Json().dump();
  // Besides malformed texts, the list has a good order encrypted under another key and a body of
  // exactly 64 KiB. The latter gets 400, not 413, so the size limit still admits it.
  for (const std::string& body : {std::string(), std::string("not base64!"), std::string("QUJD"),
                                  Encrypt(valid, "AnotherKey-98765"), std::string(64 * 1024, 'A')}) {
    // Only the first 20 characters go into the trace, or the 64 KiB body would flood a failure
    // message.
    SCOPED_TRACE(body.substr(0, 20));
    auto prize = post("/prizeOrderV2", body);
    auto submit = post("/submitV2", body);
    EXPECT_EQ(prize.status, 400);
    EXPECT_EQ(prize.status, submit.status);
    EXPECT_EQ(prize.body, submit.body);
  }
  // One byte over the limit turns the answer from 400 into 413.
  auto tooLarge = post("/prizeOrderV2", std::string(64 * 1024 + 1, 'A'));
  EXPECT_EQ(tooLarge.status, 413);
  EXPECT_EQ(tooLarge.status, post("/submitV2", std::string(64 * 1024 + 1, 'A')).status);

  struct Case {
    std::function<void(json&)> change;
    std::string error;
  };
  // Each change breaks one thing in a good order, and the error must name it by its dotted path. A
  // null city is present but no string, so it is reported differently from a missing field. The
  // name with U+0000 is given its length, 6, as the literal would otherwise end after "Dana".
  std::vector<Case> cases = {
      {[](json& j) { j = json::array(); }, "body: expected a JSON object"},
      {[](json& j) { j.erase("deviceId"); }, "field 'deviceId': expected to be present"},
      {[](json& j) { j["prizeInfo"] = "x"; }, "field 'prizeInfo': expected an object"},
      {[](json& j) { j["prizeInfo"]["prizeId"] = 2.5; }, "field 'prizeInfo.prizeId': expected an integer"},
      {[](json& j) { j["prizeInfo"]["balance"] = "100"; }, "field 'prizeInfo.balance': expected a number"},
      {[](json& j) { j.erase("address"); }, "field 'address': expected to be present"},
      {[](json& j) { j["address"]["city"] = nullptr; }, "field 'address.city': expected a string"},
      {[](json& j) { j["address"]["name"] = std::string("Dana\0O", 6); },
       "field 'address.name': expected text without U+0000"},
  };
  for (const Case& c : cases) {
    // Parsed again for each case, so that no change carries over into the next.
    json body = json::parse(valid);
    c.change(body);
    SCOPED_TRACE(c.error);
    auto r = post("/prizeOrderV2", Encrypt(body.dump()));
    EXPECT_EQ(r.status, 400);
    // With exceptions off, an answer that is not JSON parses to a discarded value and fails the
    // comparison instead of throwing.
    EXPECT_EQ(json::parse(r.body, nullptr, false), (json{{"error", c.error}})) << r.body;
  }
  // Covers both loops and the oversized body: a refusal must leave no row behind.
  EXPECT_EQ(SubmissionStore(server.DbUrl(), 1).CountPrizeOrders(), 0);
  std::string log = server.Process().Stderr();
  // The cases above were encrypted with the right key, so the server did read these values before
  // refusing the order.
  EXPECT_EQ(log.find("Harbour Road"), std::string::npos);
  EXPECT_EQ(log.find("winner@example.com"), std::string::npos);
}

TEST(PrizeOrderRoute, AFailedCommitAnswers503AndTheRetryIsRecordedOnce) {
  TempDir dir;
  RedeemServer server("sqlite:" + (dir / "r.db"));
  HttpClient client;
  const std::string body = Encrypt(PrizeOrder().Json().dump());
  auto db = Database::Open(server.DbUrl(), Database::OpenMode::MustExist);
  // With its table renamed, the order cannot be written while the server keeps running. Renaming
  // it back restores the schema without a restart.
  db->Execute("ALTER TABLE prize_orders RENAME TO prize_orders_away");
  auto refused = client.Post(server.Url("/prizeOrderV2"), body, {"Content-Type: text/plain"});
  EXPECT_EQ(refused.status, 503) << refused.body;
  db->Execute("ALTER TABLE prize_orders_away RENAME TO prize_orders");
  // The claim of the failed request was rolled back with it: the retry is a new, single order.
  WireAnswer retried = PostRaw(client, server.Url("/prizeOrderV2"), body);
  ASSERT_EQ(retried.status, 200) << retried.raw;
  EXPECT_EQ((*retried.json)["isSuccess"], true);
  // A third copy must repeat the retry's answer, which shows that the successful attempt did keep
  // its claim.
  EXPECT_EQ(PostRaw(client, server.Url("/prizeOrderV2"), body).json, retried.json);
  EXPECT_EQ(SubmissionStore(server.DbUrl(), 1).CountPrizeOrders(), 1);
}

TEST(PrizeOrderRoute, RdmctlListsOrdersWithTheAddressForTheOperator) {
  TempDir dir;
  RedeemServer server("sqlite:" + (dir / "r.db"));
  HttpClient client;
  PrizeOrder order;
  // Contains a raw escape character, which a terminal would act on if rdmctl printed it unchanged.
  order.addressLine2 = "flat 4\x1b[2J";
  ASSERT_EQ(PostJson(client, server.Url("/prizeOrderV2"), order.Json()).status, 200);

  std::istringstream in;
  std::ostringstream table, lines, err;
  ASSERT_EQ(RunRdmctl({"prize-orders", "list", "--db", server.DbUrl()}, in, table, err), 0) << err.str();
  // Columns are separated by tabs, and the escape character appears as the four visible characters
  // \x1b. Other non-ASCII text is printed as it is.
  EXPECT_NE(table.str().find(
                "Dana O'Neil \"DJ\"\t+1 555 0100\twinner@example.com\t12 Harbour Road 🏠\tflat 4\\x1b[2J"
                "\t東京\n"),
            std::string::npos)
      << table.str();
  ASSERT_EQ(RunRdmctl({"prize-orders", "list", "--json", "--db", server.DbUrl()}, in, lines, err), 0)
      << err.str();
  // There is one order, so the whole output parses as a single JSON value.
  json row = json::parse(lines.str());
  EXPECT_EQ(row["address"]["addressLine2"], order.addressLine2);
  EXPECT_EQ(row["address"]["city"], order.city);
  EXPECT_EQ(row["prizeId"], 2);
  // JSON writes control characters as escapes, so the parsed line equals the original although the
  // raw output has no escape character.
  EXPECT_EQ(lines.str().find('\x1b'), std::string::npos);

  std::ostringstream none;
  // An unknown subcommand and a database that does not exist both end with exit code 2.
  EXPECT_EQ(RunRdmctl({"prize-orders", "show", "--db", server.DbUrl()}, in, none, err), 2);
  EXPECT_EQ(RunRdmctl({"prize-orders", "list", "--db", "sqlite:" + (dir / "missing.db")}, in, none, err), 2);
  // SQLite by default creates a file it is asked to open, so a mistyped path could otherwise leave
  // an empty database and look like an empty list.
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.db"));
}

}  // namespace
}  // namespace server::redeem::test
