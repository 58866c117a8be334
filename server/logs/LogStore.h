#pragma once
// The stored log records: one row per record with its receive time, event, dedupe key and
// the whole record as JSON text. A record whose (deviceId, sessionId, logIndex) is already
// stored is skipped, so a batch resent after a lost answer is stored once.
//
// Owns one Database connection: use a LogStore from one thread at a time.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "server/common/Database.h"
#include "server/logs/LogBatch.h"

namespace server::logs {

struct StoreCounts {
  size_t stored = 0;
  size_t duplicates = 0;
};

struct LogQuery {
  std::optional<std::string> event;
  std::optional<int64_t> sinceMicros;  // receive time, inclusive
  std::optional<int64_t> limit;
};

struct StoredRecord {
  int64_t id = 0;
  int64_t receivedAtMicros = 0;
  std::string json;
};

// A durable write of about one ordinary batch beside the records (the readiness check's proof
// that writes work again); throws DbError when they do not.
void ProbeWrite(Database& db, int64_t nowMicros);

class LogStore {
 public:
  // Opens the database and creates or migrates the schema; throws DbError.
  explicit LogStore(const std::string& dbUrl);

  // Stores the batches in one transaction; returns once it is committed (durable), with the
  // counts of each batch. Throws DbError, and then nothing of these batches is stored.
  std::vector<StoreCounts> Insert(const std::vector<const LogBatch*>& batches);
  std::vector<StoredRecord> Query(const LogQuery& query);
  // Calls `each` for every matching record, oldest first, reading `pageSize` rows at a time so
  // that a large store is never held in memory at once.
  void ForEach(const LogQuery& query, const std::function<void(const StoredRecord&)>& each, int64_t pageSize = 1000);
  bool Ping() { return _db->Ping(); }
  Database& Db() { return *_db; }

  // Removes the records received before the last `retentionDays` UTC days (today included) at
  // `nowMicros`; 0 keeps everything. PostgreSQL drops whole day partitions, one statement each
  // (returns the number of days); SQLite deletes in batches of 1000 rows, each committed on its
  // own, at most `maxSqliteBatches` per call (returns the number of rows).
  size_t DropExpired(int64_t nowMicros, int64_t retentionDays, size_t maxSqliteBatches = 50);

 private:
  void EnsurePartition(int64_t day);

  std::unique_ptr<Database> _db;
  std::set<int64_t> _partitions;            // days known to have their partition (PostgreSQL)
  std::vector<int64_t> _pendingPartitions;  // created in the transaction under way
};

}  // namespace server::logs
