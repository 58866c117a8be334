#include "server/logs/LogStore.h"

#include <algorithm>

namespace server::logs {
namespace {

const std::vector<Migration> kSchema = {
    {1,
     R"(CREATE TABLE log_records (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          received_at INTEGER NOT NULL,
          ev TEXT,
          device_id TEXT,
          session_id TEXT,
          log_index TEXT,
          record TEXT NOT NULL);
        CREATE UNIQUE INDEX log_records_dedupe ON log_records (device_id, session_id, log_index);
        CREATE INDEX log_records_ev_time ON log_records (ev, received_at);
        CREATE INDEX log_records_time ON log_records (received_at);)",
     R"(CREATE TABLE log_records (
          id BIGSERIAL PRIMARY KEY,
          received_at BIGINT NOT NULL,
          ev TEXT,
          device_id TEXT,
          session_id TEXT,
          log_index TEXT,
          record TEXT NOT NULL);
        CREATE UNIQUE INDEX log_records_dedupe ON log_records (device_id, session_id, log_index);
        CREATE INDEX log_records_ev_time ON log_records (ev, received_at);
        CREATE INDEX log_records_time ON log_records (received_at);)"},
    // One row rewritten by the readiness check while writes fail, to see them work again.
    {2, "CREATE TABLE service_probe (id INTEGER PRIMARY KEY, at INTEGER NOT NULL, room TEXT NOT NULL);",
     "CREATE TABLE service_probe (id INTEGER PRIMARY KEY, at BIGINT NOT NULL, room TEXT NOT NULL);"},
    // PostgreSQL: one partition per UTC day ("day" = days since 1970), so that retention drops a
    // day in one statement and a query by time reads only the days it asks for. The rows
    // already stored move into the partitions of their days. SQLite keeps its single table.
    {3, "SELECT 1;",
     R"(ALTER TABLE log_records RENAME TO log_records_unpartitioned;
        ALTER INDEX log_records_dedupe RENAME TO log_records_unpartitioned_dedupe;
        ALTER INDEX log_records_ev_time RENAME TO log_records_unpartitioned_ev_time;
        ALTER INDEX log_records_time RENAME TO log_records_unpartitioned_time;
        CREATE TABLE log_records (
          id BIGINT NOT NULL DEFAULT nextval('log_records_id_seq'),
          day INTEGER NOT NULL,
          received_at BIGINT NOT NULL,
          ev TEXT,
          device_id TEXT,
          session_id TEXT,
          log_index TEXT,
          record TEXT NOT NULL,
          PRIMARY KEY (day, id)) PARTITION BY RANGE (day);
        CREATE UNIQUE INDEX log_records_dedupe ON log_records (device_id, session_id, log_index, day);
        CREATE INDEX log_records_ev_time ON log_records (ev, received_at);
        CREATE INDEX log_records_time ON log_records (received_at);
        DO $$
        DECLARE d INTEGER;
        BEGIN
          FOR d IN SELECT DISTINCT (received_at / 86400000000)::INTEGER FROM log_records_unpartitioned LOOP
            EXECUTE format('CREATE TABLE log_records_d%s PARTITION OF log_records FOR VALUES FROM (%s) TO (%s)',
                           d, d, d + 1);
          END LOOP;
        END $$;
        INSERT INTO log_records (id, day, received_at, ev, device_id, session_id, log_index, record)
          SELECT id, (received_at / 86400000000)::INTEGER, received_at, ev, device_id, session_id, log_index, record
          FROM log_records_unpartitioned;
        ALTER SEQUENCE log_records_id_seq OWNED BY log_records.id;
        DROP TABLE log_records_unpartitioned;)"},
};

constexpr int64_t kMicrosPerDay = 86'400'000'000;
// Serialises the creation of a day's partition among instances sharing the database.
constexpr int64_t kPartitionLockKey = 7253104002;

int64_t DayOf(int64_t micros) { return micros >= 0 ? micros / kMicrosPerDay : (micros - kMicrosPerDay + 1) / kMicrosPerDay; }

// A partition's name from its day number: an integer, never text from outside.
std::string PartitionName(int64_t day) { return "log_records_d" + std::to_string(day); }

// NULL in any key column keeps the row out of the unique index, which is what stores
// records without a full key every time.
constexpr const char* kInsert =
    "INSERT INTO log_records (received_at, ev, device_id, session_id, log_index, record) "
    "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING";
// On PostgreSQL the unique index holds within a day; a record resent across midnight is also
// looked for in the day before.
constexpr const char* kInsertPartitioned =
    "INSERT INTO log_records (received_at, ev, device_id, session_id, log_index, record, day) "
    "SELECT ?, ?, ?, ?, ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM log_records WHERE day = ? AND device_id = ? "
    "AND session_id = ? AND log_index = ?) ON CONFLICT DO NOTHING";

DbValue Optional(const std::optional<std::string>& v) {
  if (!v) return nullptr;
  return *v;
}

}  // namespace

void ProbeWrite(Database& db, int64_t nowMicros) {
  // As much as an ordinary batch: a disk with room for a few bytes only is still full.
  static const std::string kRoom(64 * 1024, 'x');
  DbTransaction tx(db);
  db.Execute(
      "INSERT INTO service_probe (id, at, room) VALUES (1, ?, ?) "
      "ON CONFLICT (id) DO UPDATE SET at = excluded.at, room = excluded.room",
      {nowMicros, kRoom});
  tx.Commit();
}

LogStore::LogStore(const std::string& dbUrl) : _db(Database::Open(dbUrl)) { _db->Migrate(kSchema); }

void LogStore::EnsurePartition(int64_t day) {
  if (_partitions.count(day)) return;
  _db->Query("SELECT pg_advisory_xact_lock(?::bigint)", {kPartitionLockKey});
  _db->ExecuteScript("CREATE TABLE IF NOT EXISTS " + PartitionName(day) + " PARTITION OF log_records FOR VALUES FROM (" +
                     std::to_string(day) + ") TO (" + std::to_string(day + 1) + ")");
  _pendingPartitions.push_back(day);
}

std::vector<StoreCounts> LogStore::Insert(const std::vector<const LogBatch*>& batches) {
  std::vector<StoreCounts> counts(batches.size());
  const bool partitioned = _db->Dialect() == DbDialect::Postgres;
  _pendingPartitions.clear();
  DbTransaction tx(*_db);
  std::vector<DbValue> params(partitioned ? 11 : 6);
  for (size_t i = 0; i < batches.size(); ++i) {
    const LogBatch* batch = batches[i];
    const int64_t day = DayOf(batch->receivedAtMicros);
    if (partitioned) EnsurePartition(day);
    for (const LogRecord& r : batch->records) {
      params[0] = batch->receivedAtMicros;
      params[1] = Optional(r.ev);
      params[2] = Optional(r.deviceId);
      params[3] = Optional(r.sessionId);
      params[4] = Optional(r.logIndex);
      params[5] = r.json;
      if (partitioned) {
        params[6] = day;
        params[7] = day - 1;
        params[8] = Optional(r.deviceId);
        params[9] = Optional(r.sessionId);
        params[10] = Optional(r.logIndex);
      }
      if (_db->Execute(partitioned ? kInsertPartitioned : kInsert, params) == 1) {
        ++counts[i].stored;
      } else {
        ++counts[i].duplicates;
      }
    }
  }
  tx.Commit();
  for (int64_t day : _pendingPartitions) _partitions.insert(day);
  return counts;
}

size_t LogStore::DropExpired(int64_t nowMicros, int64_t retentionDays, size_t maxSqliteBatches) {
  if (retentionDays <= 0) return 0;
  const int64_t firstKept = DayOf(nowMicros) - retentionDays + 1;
  size_t dropped = 0;
  if (_db->Dialect() == DbDialect::Postgres) {
    // Whole days: one DROP TABLE each, never row by row.
    auto rows = _db->Query(
        "SELECT c.relname FROM pg_inherits i JOIN pg_class c ON c.oid = i.inhrelid "
        "JOIN pg_class p ON p.oid = i.inhparent WHERE p.relname = 'log_records'");
    for (const DbRow& row : rows) {
      const std::string name = row[0].value_or("");
      const std::string prefix = "log_records_d";
      if (name.rfind(prefix, 0) != 0) continue;
      int64_t day = 0;
      try {
        day = std::stoll(name.substr(prefix.size()));
      } catch (const std::exception&) {
        continue;
      }
      if (day >= firstKept) continue;
      _db->ExecuteScript("DROP TABLE IF EXISTS " + PartitionName(day));
      _partitions.erase(day);
      ++dropped;
    }
    return dropped;
  }
  // SQLite: small batches, each its own short transaction, so the writer is never held long.
  for (size_t batch = 0; batch < maxSqliteBatches; ++batch) {
    DbTransaction tx(*_db);
    int64_t n = _db->Execute(
        "DELETE FROM log_records WHERE id IN (SELECT id FROM log_records WHERE received_at < ? ORDER BY received_at "
        "LIMIT 1000)",
        {firstKept * kMicrosPerDay});
    tx.Commit();
    dropped += static_cast<size_t>(n);
    if (n < 1000) break;
  }
  return dropped;
}

std::vector<StoredRecord> LogStore::Query(const LogQuery& query) {
  std::vector<StoredRecord> out;
  ForEach(query, [&](const StoredRecord& r) { out.push_back(r); });
  return out;
}

void LogStore::ForEach(const LogQuery& query, const std::function<void(const StoredRecord&)>& each,
                       int64_t pageSize) {
  // Keyset pages on (received_at, id), the order of the index on receive time plus the
  // row id. Fixed fragments only; every value is a parameter.
  std::string filter;
  std::vector<DbValue> base;
  if (query.event) {
    filter += " AND ev = ?";
    base.emplace_back(*query.event);
  }
  if (query.sinceMicros) {
    filter += " AND received_at >= ?";
    base.emplace_back(*query.sinceMicros);
    // The partition key, so that only the days asked for are read.
    if (_db->Dialect() == DbDialect::Postgres) {
      filter += " AND day >= ?";
      base.emplace_back(DayOf(*query.sinceMicros));
    }
  }
  const std::string first = "SELECT id, received_at, record FROM log_records WHERE 1 = 1" + filter +
                            " ORDER BY received_at, id LIMIT ?";
  const std::string next = "SELECT id, received_at, record FROM log_records WHERE 1 = 1" + filter +
                           " AND (received_at > ? OR (received_at = ? AND id > ?)) ORDER BY received_at, id LIMIT ?";
  int64_t remaining = query.limit.value_or(-1);
  std::optional<StoredRecord> last;
  while (remaining != 0) {
    int64_t page = remaining < 0 ? pageSize : std::min(pageSize, remaining);
    std::vector<DbValue> params = base;
    if (last) {
      params.emplace_back(last->receivedAtMicros);
      params.emplace_back(last->receivedAtMicros);
      params.emplace_back(last->id);
    }
    params.emplace_back(page);
    std::vector<DbRow> rows = _db->Query(last ? next : first, params);
    for (const DbRow& row : rows) {
      StoredRecord r{std::stoll(row[0].value_or("0")), std::stoll(row[1].value_or("0")), row[2].value_or("{}")};
      each(r);
      last = std::move(r);
    }
    if (remaining > 0) remaining -= static_cast<int64_t>(rows.size());
    if (static_cast<int64_t>(rows.size()) < page) break;
  }
}

}  // namespace server::logs
