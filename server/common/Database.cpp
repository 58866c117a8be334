#include "server/common/Database.h"

#include "server/common/DatabaseBackends.h"
#include "server/common/JsonLog.h"
#include "server/common/TimeFormat.h"

namespace server {

std::unique_ptr<Database> Database::Open(const std::string& url, OpenMode mode) {
  if (url.rfind("sqlite:", 0) == 0) {
    std::string path = url.substr(7);
    if (path.empty()) throw DbError("database url 'sqlite:': expected a file path after 'sqlite:'");
    return OpenSqlite(path, mode == OpenMode::Create);
  }
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) return OpenPostgres(url);
  throw DbError("database url '" + RedactUrl(url) + "': expected sqlite:PATH or postgresql://...");
}

std::string Database::RedactUrl(const std::string& url) {
  size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  size_t at = url.find('@', scheme + 3);
  if (at == std::string::npos) return url;
  size_t colon = url.find(':', scheme + 3);
  if (colon == std::string::npos || colon > at) return url;
  return url.substr(0, colon + 1) + "***" + url.substr(at);
}

namespace {

// Several instances sharing one PostgreSQL database may start together; a session lock
// makes them migrate one after the other (even the CREATE TABLE of the version table).
constexpr int64_t kMigrationLockKey = 7253104001;

class PostgresMigrationLock {
 public:
  explicit PostgresMigrationLock(Database& db) : _db(db) {
    if (_db.Dialect() == DbDialect::Postgres) _db.Query("SELECT pg_advisory_lock(?::bigint)", {kMigrationLockKey});
  }
  ~PostgresMigrationLock() {
    if (_db.Dialect() != DbDialect::Postgres) return;
    try {
      _db.Query("SELECT pg_advisory_unlock(?::bigint)", {kMigrationLockKey});
    } catch (const std::exception& e) {
      JsonLog::Warn("migration unlock failed", {{"error", e.what()}});
    }
  }

 private:
  Database& _db;
};

}  // namespace

void Database::Migrate(const std::vector<Migration>& migrations) {
  PostgresMigrationLock lock(*this);
  ExecuteScript("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at TEXT NOT NULL)");
  for (const Migration& m : migrations) {
    DbTransaction tx(*this);
    if (!Query("SELECT 1 FROM schema_migrations WHERE version = ?", {int64_t{m.version}}).empty()) continue;
    ExecuteScript(Dialect() == DbDialect::Sqlite ? m.sqlite : m.postgres);
    Execute("INSERT INTO schema_migrations (version, applied_at) VALUES (?, ?)",
            {int64_t{m.version}, FormatIsoUtc(NowUnixMicros())});
    tx.Commit();
    JsonLog::Info("schema migrated", {{"version", m.version}});
  }
}

int Database::SchemaVersion() {
  auto rows = Query("SELECT MAX(version) FROM schema_migrations");
  if (rows.empty() || rows[0].empty() || !rows[0][0]) return 0;
  return std::stoi(*rows[0][0]);
}

DbTransaction::~DbTransaction() {
  if (_done) return;
  try {
    _db.Rollback();
  } catch (const std::exception& e) {
    JsonLog::Error("rollback failed", {{"error", e.what()}});
  }
}

void DbTransaction::Commit() {
  _db.Commit();
  _done = true;
}

}  // namespace server
