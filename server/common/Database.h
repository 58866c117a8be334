#pragma once
// A small SQL database abstraction shared by the services:
//   "sqlite:PATH"             SQLite in WAL mode, synchronous=FULL (a commit returns only once it
//                             is on disk, power loss included), busy timeout 5 s
//   "postgresql://..." or "postgres://..."   PostgreSQL through libpq (durable commits by default)
//
// Statements take '?' placeholders and parameter values; they are always bound, never spliced
// into the SQL text. Write SQL both dialects accept (INSERT ... ON CONFLICT DO NOTHING works in
// both) or branch on Dialect().
//
// A Database is one connection: use it from one thread at a time (open one per thread, or
// guard it with a mutex). Failures throw DbError.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace server {

class DbError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class DbDialect { Sqlite, Postgres };

using DbValue = std::variant<std::nullptr_t, int64_t, double, std::string>;
// One result row; every column as text (nullopt for NULL).
using DbRow = std::vector<std::optional<std::string>>;

struct Migration {
  int version;           // applied in increasing order, each once
  std::string sqlite;    // script for SQLite (several statements allowed)
  std::string postgres;  // script for PostgreSQL
};

class Database {
 public:
  // Opens the database named by `url`; throws DbError with the reason when it cannot, also when
  // it cannot be written. A SQLite file that does not exist is created only with
  // `OpenMode::Create`: a reconnection must not put an empty file where the real one was.
  enum class OpenMode { Create, MustExist };
  static std::unique_ptr<Database> Open(const std::string& url, OpenMode mode = OpenMode::Create);
  // Hides a password in a URL for log lines: "postgresql://user:***@host/db", also one given
  // as "?password=" or in a key-value string ("password=... host=...").
  static std::string RedactUrl(const std::string& url);
  // `text` (an error message, say) with every password of `url` in it replaced by "***".
  static std::string RedactSecrets(const std::string& text, const std::string& url);

  virtual ~Database() = default;
  virtual DbDialect Dialect() const = 0;

  // Returns the number of rows changed.
  virtual int64_t Execute(std::string_view sql, const std::vector<DbValue>& params = {}) = 0;
  virtual std::vector<DbRow> Query(std::string_view sql, const std::vector<DbValue>& params = {}) = 0;
  // Runs several statements without parameters (schema scripts only).
  virtual void ExecuteScript(std::string_view sql) = 0;
  // True when the database answers a trivial query.
  virtual bool Ping() = 0;

  // A write transaction (SQLite takes its write lock at once, so two writers never deadlock).
  virtual void Begin() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;

  // Creates the table "schema_migrations" and applies every migration newer than the
  // recorded version, each in its own transaction together with its version row.
  void Migrate(const std::vector<Migration>& migrations);
  int SchemaVersion();
};

// Rolls back on destruction unless committed.
class DbTransaction {
 public:
  explicit DbTransaction(Database& db) : _db(db) { _db.Begin(); }
  ~DbTransaction();
  DbTransaction(const DbTransaction&) = delete;
  DbTransaction& operator=(const DbTransaction&) = delete;
  void Commit();

 private:
  Database& _db;
  bool _done = false;
};

}  // namespace server
