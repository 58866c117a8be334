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
};

// NULL in any key column keeps the row out of the unique index, which is what stores
// records without a full key every time.
constexpr const char* kInsert =
    "INSERT INTO log_records (received_at, ev, device_id, session_id, log_index, record) "
    "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING";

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

std::vector<StoreCounts> LogStore::Insert(const std::vector<const LogBatch*>& batches) {
  std::vector<StoreCounts> counts(batches.size());
  DbTransaction tx(*_db);
  std::vector<DbValue> params(6);
  for (size_t i = 0; i < batches.size(); ++i) {
    const LogBatch* batch = batches[i];
    for (const LogRecord& r : batch->records) {
      params[0] = batch->receivedAtMicros;
      params[1] = Optional(r.ev);
      params[2] = Optional(r.deviceId);
      params[3] = Optional(r.sessionId);
      params[4] = Optional(r.logIndex);
      params[5] = r.json;
      if (_db->Execute(kInsert, params) == 1) {
        ++counts[i].stored;
      } else {
        ++counts[i].duplicates;
      }
    }
  }
  tx.Commit();
  return counts;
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
