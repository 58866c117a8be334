#include <sqlite3.h>
#include <sys/stat.h>

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "server/common/DatabaseBackends.h"
#include "server/common/JsonLog.h"

namespace server {
namespace {

// Paths whose file went away under an open connection, so that the condition is logged once
// per episode however many connections and requests run into it.
class MissingFiles {
 public:
  static void Gone(const std::string& path) {
    std::lock_guard lock(Mutex());
    if (Paths().insert(path).second) {
      JsonLog::Error("database file removed or replaced under the running service; writes are refused until "
                     "it is restored or the service restarts",
                     {{"db", "sqlite:" + path}});
    }
  }
  static void Back(const std::string& path) {
    std::lock_guard lock(Mutex());
    if (Paths().erase(path)) JsonLog::Info("database file back, reopened", {{"db", "sqlite:" + path}});
  }

 private:
  static std::mutex& Mutex() {
    static std::mutex m;
    return m;
  }
  static std::set<std::string>& Paths() {
    static std::set<std::string> paths;
    return paths;
  }
};

struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const FileId& o) const { return dev == o.dev && ino == o.ino; }
};

std::optional<FileId> IdOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}

class SqliteDatabase final : public Database {
 public:
  SqliteDatabase(const std::string& path, bool create) : _path(path) {
    Connect(create);
  }

  ~SqliteDatabase() override { Disconnect(); }

  DbDialect Dialect() const override { return DbDialect::Sqlite; }

  int64_t Execute(std::string_view sql, const std::vector<DbValue>& params) override {
    sqlite3_stmt* stmt = Prepare(sql, params);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    Finish(stmt, rc, sql);
    return sqlite3_changes(_db);
  }

  std::vector<DbRow> Query(std::string_view sql, const std::vector<DbValue>& params) override {
    sqlite3_stmt* stmt = Prepare(sql, params);
    std::vector<DbRow> rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      int n = sqlite3_column_count(stmt);
      DbRow row;
      row.reserve(n);
      for (int i = 0; i < n; ++i) {
        if (sqlite3_column_type(stmt, i) == SQLITE_NULL) {
          row.emplace_back(std::nullopt);
        } else {
          const unsigned char* text = sqlite3_column_text(stmt, i);
          row.emplace_back(std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, i)));
        }
      }
      rows.push_back(std::move(row));
    }
    Finish(stmt, rc, sql);
    return rows;
  }

  void ExecuteScript(std::string_view sql) override {
    char* err = nullptr;
    std::string text(sql);
    if (sqlite3_exec(_db, text.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      std::string msg = err ? err : "unknown error";
      sqlite3_free(err);
      throw DbError("sqlite:" + _path + ": " + msg);
    }
  }

  bool Ping() override {
    try {
      EnsureFile();
      return !Query("SELECT 1", {}).empty();
    } catch (const DbError&) {
      return false;
    }
  }

  void Begin() override {
    EnsureFile();
    Execute("BEGIN IMMEDIATE", {});
  }
  void Commit() override {
    Execute("COMMIT", {});
    // A commit into a file no longer at the path is lost at the next start: not acknowledged.
    if (IdOf(_path) != _fileId) {
      MissingFiles::Gone(_path);
      throw DbError("sqlite:" + _path + ": the database file was removed or replaced; the last write is not kept");
    }
  }
  void Rollback() override {
    if (!sqlite3_get_autocommit(_db)) Execute("ROLLBACK", {});
  }

 private:
  void Connect(bool create) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(_path.c_str(), &_db, flags, nullptr);
    if (rc != SQLITE_OK) {
      std::string msg = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
      sqlite3_close(_db);
      _db = nullptr;
      throw DbError("sqlite:" + _path + ": cannot open: " + msg);
    }
    try {
      sqlite3_busy_timeout(_db, 5000);
      // SQLite opens a file it may not write read-only without a word; every write would fail.
      if (sqlite3_db_readonly(_db, "main") == 1) throw DbError("sqlite:" + _path + ": the file is read-only");
      // WAL lets readers run beside the writer. synchronous=FULL syncs the WAL on every commit,
      // so an acknowledged write survives power loss, not only a crash of this process
      // (NORMAL would sync only at checkpoints and could lose the last commits).
      auto mode = Query("PRAGMA journal_mode=WAL", {});
      if (mode.empty() || !mode[0][0] || *mode[0][0] != "wal") {
        throw DbError("sqlite:" + _path + ": cannot use write-ahead logging (is its folder writable?)");
      }
      ExecuteScript("PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
      // Taking the write lock proves the file and its folder (for the WAL) can be written.
      Execute("BEGIN IMMEDIATE", {});
      Execute("ROLLBACK", {});
    } catch (const DbError& e) {
      Disconnect();
      throw DbError(std::string(e.what()) + " (a database the service cannot write)");
    }
    auto id = IdOf(_path);
    if (!id) {
      Disconnect();
      throw DbError("sqlite:" + _path + ": the file vanished while it was opened");
    }
    _fileId = *id;
  }

  void Disconnect() {
    for (auto& [sql, stmt] : _statements) sqlite3_finalize(stmt);
    _statements.clear();
    sqlite3_close(_db);
    _db = nullptr;
  }

  // Called outside transactions: the path must still name the file opened. A file put back at
  // the path (a restore) is opened in place of the lost one; a missing one refuses the write.
  void EnsureFile() {
    std::optional<FileId> id = IdOf(_path);
    if (id == _fileId) return;
    if (!id) {
      MissingFiles::Gone(_path);
      throw DbError("sqlite:" + _path + ": the database file was removed; restore it or restart the service");
    }
    Disconnect();
    Connect(false);
    MissingFiles::Back(_path);
  }

  // Statements are prepared once per SQL text and reused; the services run a handful of
  // fixed statements, so the cache stays small.
  sqlite3_stmt* Prepare(std::string_view sql, const std::vector<DbValue>& params) {
    std::string key(sql);
    sqlite3_stmt* stmt = nullptr;
    auto it = _statements.find(key);
    if (it != _statements.end()) {
      stmt = it->second;
    } else {
      if (sqlite3_prepare_v2(_db, key.c_str(), static_cast<int>(key.size()), &stmt, nullptr) != SQLITE_OK) {
        throw DbError("sqlite:" + _path + ": cannot prepare '" + key + "': " + sqlite3_errmsg(_db));
      }
      _statements.emplace(key, stmt);
    }
    if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(stmt)) {
      throw DbError("sqlite:" + _path + ": '" + key + "' takes " + std::to_string(sqlite3_bind_parameter_count(stmt)) +
                    " parameters, got " + std::to_string(params.size()));
    }
    for (size_t i = 0; i < params.size(); ++i) {
      int index = static_cast<int>(i) + 1;
      const DbValue& v = params[i];
      int rc = SQLITE_OK;
      if (std::holds_alternative<std::nullptr_t>(v)) {
        rc = sqlite3_bind_null(stmt, index);
      } else if (auto* n = std::get_if<int64_t>(&v)) {
        rc = sqlite3_bind_int64(stmt, index, *n);
      } else if (auto* d = std::get_if<double>(&v)) {
        rc = sqlite3_bind_double(stmt, index, *d);
      } else {
        const std::string& s = std::get<std::string>(v);
        rc = sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      }
      if (rc != SQLITE_OK) throw DbError("sqlite:" + _path + ": cannot bind parameter: " + sqlite3_errmsg(_db));
    }
    return stmt;
  }

  void Finish(sqlite3_stmt* stmt, int rc, std::string_view sql) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) {
      throw DbError("sqlite:" + _path + ": '" + std::string(sql) + "' failed: " + sqlite3_errmsg(_db));
    }
  }

  std::string _path;
  sqlite3* _db = nullptr;
  FileId _fileId;
  std::unordered_map<std::string, sqlite3_stmt*> _statements;
};

}  // namespace

std::unique_ptr<Database> OpenSqlite(const std::string& path, bool create) {
  return std::make_unique<SqliteDatabase>(path, create);
}

}  // namespace server
