#include "server/logs/LogStore.h"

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
  // Fixed fragments only; every value is a parameter.
  std::string sql = "SELECT received_at, record FROM log_records WHERE 1 = 1";
  std::vector<DbValue> params;
  if (query.event) {
    sql += " AND ev = ?";
    params.emplace_back(*query.event);
  }
  if (query.sinceMicros) {
    sql += " AND received_at >= ?";
    params.emplace_back(*query.sinceMicros);
  }
  sql += " ORDER BY received_at, id";
  if (query.limit) {
    sql += " LIMIT ?";
    params.emplace_back(*query.limit);
  }
  std::vector<StoredRecord> out;
  for (const DbRow& row : _db->Query(sql, params)) {
    out.push_back({std::stoll(row[0].value_or("0")), row[1].value_or("{}")});
  }
  return out;
}

}  // namespace server::logs
