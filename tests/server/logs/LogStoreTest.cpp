/*
 * Feeds upload bodies through the parser into a log store and checks what comes back, on SQLite
 * and on PostgreSQL. The usual path is the same: text is parsed into a batch, stamped with a
 * chosen receive time, inserted by pointer, then read by query. Receive time drives most
 * expectations, since it orders the rows, decides which days retention drops and picks the daily
 * partition on PostgreSQL. Parameterized cases get a new database per test and branch where the
 * dialects differ. One further case is for PostgreSQL alone and builds an older table first, so
 * that opening the store has to migrate it.
 */
#include "server/logs/LogStore.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "server/logs/LogBatch.h"
#include "tests/server/logs/Uploads.h"
#include "tests/server/support/PgCluster.h"

namespace server::logs {
namespace {

class LogStoreTest : public ::testing::TestWithParam<DbDialect> {
 protected:
  void SetUp() override {
    if (GetParam() == DbDialect::Sqlite) {
      // mkdtemp replaces the X characters in place, so the template has to be a writable array and
      // not a pointer to a literal.
      char tmpl[] = "/tmp/logstore-XXXXXX";
      dir = mkdtemp(tmpl);
      url = "sqlite:" + dir + "/logs.db";
    } else {
      url = server::test::PgCluster::Shared().CreateDatabase();
    }
    store = std::make_unique<LogStore>(url);
  }
  void TearDown() override {
    // The store goes first so that the SQLite file is no longer in use when its directory is
    // deleted.
    store.reset();
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  // Sets the receive time by hand, so a test picks the day and order of its rows without depending
  // on the clock.
  static LogBatch Parse(const std::string& body, int64_t receivedAt) {
    LogBatchParse p = ParseLogBatch(body);
    EXPECT_TRUE(p.batch) << p.error;
    p.batch->receivedAtMicros = receivedAt;
    return std::move(*p.batch);
  }

  // dir stays empty on PostgreSQL, which is how TearDown knows there is no directory to remove.
  std::string dir, url;
  std::unique_ptr<LogStore> store;
};

TEST_P(LogStoreTest, KeepsEveryByteOfARecordAlikeOnBothDatabases) {
  // U+0000 and other control characters in a value that is not an id: PostgreSQL text cannot
  // hold a raw U+0000, so the record is stored as JSON text with it escaped.
  const std::string body = R"({"__logs__":[{"ev":"e","model":"a\u0000b\u0001\tc\"\\é","deviceId":"d"}]})";
  LogBatch batch = Parse(body, 1000);
  store->Insert({&batch});
  auto stored = store->Query({});
  ASSERT_EQ(stored.size(), 1u);
  auto record = nlohmann::json::parse(stored[0].json);
  // The length of 10 is given because a plain C string would end at the U+0000 after one byte. é
  // counts as two bytes in UTF-8.
  EXPECT_EQ(record["model"].get<std::string>(), std::string("a\0b\x01\tc\"\\é", 10));
}

TEST_P(LogStoreTest, DedupesOnDeviceSessionAndIndexAcrossAndWithinGroups) {
  // The first batch has indexes 0 to 9 and the second 5 to 14, so 5 to 9 are duplicates and 10 to
  // 14 are new. The third repeats session and indexes under another device, so its three records
  // count as new: 10 + 5 + 3 = 18 rows.
  LogBatch a = Parse(test::Batch("d1", "s1", 0, 10), 1000);
  LogBatch again = Parse(test::Batch("d1", "s1", 5, 10), 2000);
  LogBatch otherDevice = Parse(test::Batch("d2", "s1", 0, 3), 2000);
  auto counts = store->Insert({&a, &again, &otherDevice});
  ASSERT_EQ(counts.size(), 3u);
  EXPECT_EQ(counts[0].stored, 10u);
  EXPECT_EQ(counts[1].stored, 5u);
  EXPECT_EQ(counts[1].duplicates, 5u);
  EXPECT_EQ(counts[2].stored, 3u);
  auto resent = store->Insert({&a});
  EXPECT_EQ(resent[0].stored, 0u);
  EXPECT_EQ(resent[0].duplicates, 10u);
  EXPECT_EQ(store->Query({}).size(), 18u);

  // A store reopened later keeps its schema and its data.
  store = std::make_unique<LogStore>(url);
  EXPECT_EQ(store->Query({}).size(), 18u);
  EXPECT_EQ(store->Db().SchemaVersion(), 3);
}

TEST_P(LogStoreTest, RetentionKeepsTheLastDaysAndPostgresDropsWholeDays) {
  constexpr int64_t kDay = 86'400'000'000;
  // Day 20447 since the epoch, plus one hour in microseconds. Subtracting whole days lands on
  // 01:00 of an earlier day.
  const int64_t today = 20447 * kDay + 3600'000'000;  // 2025-12-25T01:00Z
  std::vector<LogBatch> batches;
  // The ages sit on both sides of the 30-day limit. Each age has its own session, as otherwise
  // indexes 0 to 2 would repeat and only three rows would be stored.
  for (int ago : {40, 31, 30, 29, 1, 0}) {
    batches.push_back(Parse(test::Batch("d", "s" + std::to_string(ago), 0, 3), today - ago * kDay));
  }
  // Pointers are taken once the vector is full, because a push_back that reallocates would leave
  // earlier ones dangling.
  std::vector<const LogBatch*> all;
  for (const auto& b : batches) all.push_back(&b);
  store->Insert(all);
  ASSERT_EQ(store->Query({}).size(), 18u);
  // Counts the direct children of log_records in the PostgreSQL catalog, one for each day that has
  // rows here.
  auto partitions = [&] {
    return std::stoll(*store->Db().Query("SELECT COUNT(*) FROM pg_inherits i JOIN pg_class p ON p.oid = i.inhparent "
                                         "WHERE p.relname = 'log_records'")[0][0]);
  };
  if (GetParam() == DbDialect::Postgres) EXPECT_EQ(partitions(), 6);

  EXPECT_EQ(store->DropExpired(today, 0), 0u) << "0 keeps everything";
  // With today as day 20447, the 30 days kept are 20418 to 20447. Ages 40, 31 and 30 fall before
  // that and go; 29, 1 and 0 stay, with three rows each.
  size_t dropped = store->DropExpired(today, 30);
  // The last 30 days, today included: 29 days ago and later.
  auto kept = store->Query({});
  ASSERT_EQ(kept.size(), 9u);
  EXPECT_EQ(kept.front().receivedAtMicros, today - 29 * kDay);
  // The unit of the returned count depends on the database: partitions dropped on PostgreSQL, rows
  // deleted on SQLite.
  if (GetParam() == DbDialect::Postgres) {
    EXPECT_EQ(dropped, 3u) << "three days, one statement each";
    EXPECT_EQ(partitions(), 3);
    // A query from today on reads today's partition only.
    std::string plan;
    for (const auto& row : store->Db().Query(
             "EXPLAIN SELECT id FROM log_records WHERE received_at >= ? AND day >= ?", {today, int64_t{20447}})) {
      plan += row[0].value_or("") + "\n";
    }
    // Yesterday's partition still exists at this point, so its absence from the plan shows that it
    // was skipped and not merely dropped.
    EXPECT_NE(plan.find("log_records_d20447"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("log_records_d20446"), std::string::npos) << plan;
  } else {
    EXPECT_EQ(dropped, 9u) << "rows, in batches";
  }
  // The store takes records of old and new days alike afterwards.
  LogBatch late = Parse(test::Batch("d", "late", 0, 2), today + kDay);
  // No row had day 20448 until now, so PostgreSQL needs a new partition for it. The total is 9
  // kept rows plus 2.
  store->Insert({&late});
  EXPECT_EQ(store->Query({}).size(), 11u);
}

TEST_P(LogStoreTest, ARecordResentAcrossMidnightIsStoredOnce) {
  constexpr int64_t kDay = 86'400'000'000;
  // The two receive times are two microseconds apart but on days 20446 and 20447. A unique index
  // on a partitioned PostgreSQL table must include the partition key, so such an index alone would
  // let the second copy in.
  LogBatch before = Parse(test::Batch("d", "s", 0, 3), 20447 * kDay - 1);
  LogBatch after = Parse(test::Batch("d", "s", 0, 3), 20447 * kDay + 1);
  store->Insert({&before});
  auto counts = store->Insert({&after});
  EXPECT_EQ(counts[0].duplicates, 3u);
  EXPECT_EQ(store->Query({}).size(), 3u);
}

TEST_P(LogStoreTest, QueriesByEventReceiveTimeAndLimit) {
  LogBatch early = Parse(test::Batch("d", "s", 0, 3, "heartbeat"), 1'000'000);
  LogBatch late = Parse(test::Batch("d", "s", 3, 2, "ad_show"), 5'000'000);
  LogBatch later = Parse(test::Batch("d", "s", 5, 4, "heartbeat"), 9'000'000);
  // Inserted out of time order, so the expected first rows hold only if the query sorts by receive
  // time.
  store->Insert({&later, &early, &late});

  struct Case {
    const char* name;
    // Filled in the order event, since, limit.
    LogQuery query;
    size_t expected;
    int64_t firstReceivedAt;
  } cases[] = {
      {"everything, oldest first", {}, 9, 1'000'000},
      {"by event", {std::string("heartbeat"), std::nullopt, std::nullopt}, 7, 1'000'000},
      {"since, inclusive", {std::nullopt, int64_t{5'000'000}, std::nullopt}, 6, 5'000'000},
      {"event and since", {std::string("heartbeat"), int64_t{2'000'000}, std::nullopt}, 4, 9'000'000},
      {"limit", {std::nullopt, std::nullopt, int64_t{2}}, 2, 1'000'000},
      {"limit across pages", {std::nullopt, std::nullopt, int64_t{5}}, 5, 1'000'000},
      {"limit zero", {std::nullopt, std::nullopt, int64_t{0}}, 0, 0},
      {"unknown event", {std::string("nope"), std::nullopt, std::nullopt}, 0, 0},
      {"event text is a value, not SQL", {std::string("x' OR '1'='1"), std::nullopt, std::nullopt}, 0, 0},
  };
  for (const Case& c : cases) {
    auto rows = store->Query(c.query);
    EXPECT_EQ(rows.size(), c.expected) << c.name;
    // Read in pages of two rows the answer is the same, in the same order.
    std::vector<int64_t> ids, pagedIds;
    for (const auto& r : rows) ids.push_back(r.id);
    // Pages of two split the three rows that share receive time 1'000'000, so paging must neither
    // skip nor repeat rows with equal times. A limit of 5 ends inside the third page: 2 + 2 + 1.
    store->ForEach(c.query, [&](const StoredRecord& r) { pagedIds.push_back(r.id); }, 2);
    EXPECT_EQ(pagedIds, ids) << c.name;
    if (!rows.empty()) {
      EXPECT_EQ(rows[0].receivedAtMicros, c.firstReceivedAt) << c.name;
    }
  }
  auto one = store->Query({std::string("ad_show"), std::nullopt, int64_t{1}});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_NE(one[0].json.find(R"("ev":"ad_show")"), std::string::npos);
}

TEST(LogStorePostgres, RowsOfTheUnpartitionedTableMoveIntoTheirDays) {
  // A database as the version before partitioning left it: one table, two days of rows.
  const std::string url = server::test::PgCluster::Shared().CreateDatabase();
  constexpr int64_t kDay = 86'400'000'000;
  {
    auto db = Database::Open(url);
    db->Migrate({{1, "",
                  R"(CREATE TABLE log_records (id BIGSERIAL PRIMARY KEY, received_at BIGINT NOT NULL, ev TEXT,
                       device_id TEXT, session_id TEXT, log_index TEXT, record TEXT NOT NULL);
                     CREATE UNIQUE INDEX log_records_dedupe ON log_records (device_id, session_id, log_index);
                     CREATE INDEX log_records_ev_time ON log_records (ev, received_at);
                     CREATE INDEX log_records_time ON log_records (received_at);)"}});
    // Rows 0 and 2 fall on day 20440, rows 1 and 3 on day 20441.
    for (int i = 0; i < 4; ++i) {
      db->Execute("INSERT INTO log_records (received_at, ev, device_id, session_id, log_index, record) "
                  "VALUES (?, 'e', 'd', 's', ?, '{}')",
                  {20440 * kDay + (i % 2) * kDay + i, std::to_string(i)});
    }
  }
  LogStore store(url);
  EXPECT_EQ(store.Db().SchemaVersion(), 3);
  auto rows = store.Query({});
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(*store.Db().Query("SELECT COUNT(*) FROM log_records_d20441")[0][0], "2");
  // Ids go on from the old sequence, and the old keys still dedupe.
  LogBatchParse again = ParseLogBatch(R"({"__logs__":[{"deviceId":"d","sessionId":"s","logIndex":"3"},{"deviceId":"d","sessionId":"s","logIndex":"9"}]})");
  ASSERT_TRUE(again.batch);
  again.batch->receivedAtMicros = 20441 * kDay + 5;
  // Index 3 is already there from the old table, while index 9 is new.
  auto counts = store.Insert({&*again.batch});
  EXPECT_EQ(counts[0].duplicates, 1u);
  EXPECT_EQ(counts[0].stored, 1u);
  // A sequence that started over would hand out ids the moved rows already have.
  EXPECT_GT(store.Query({}).back().id, rows.back().id);
}

INSTANTIATE_TEST_SUITE_P(Backends, LogStoreTest, ::testing::Values(DbDialect::Sqlite, DbDialect::Postgres),
                         [](const auto& info) { return info.param == DbDialect::Sqlite ? "Sqlite" : "Postgres"; });

}  // namespace
}  // namespace server::logs
