#include "server/common/Database.h"

#include <algorithm>
#include <cctype>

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

namespace {

bool IsPasswordKeyAt(const std::string& text, size_t at) {
  static const std::string kKey = "password";
  if (at + kKey.size() > text.size()) return false;
  for (size_t i = 0; i < kKey.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != kKey[i]) return false;
  }
  // A whole key: not the tail of another word ("nopassword").
  return at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
}

// The password given in `url` as written (URL user info, "password=" in a query or in a
// key-value string), empty when there is none.
std::vector<std::string> PasswordsIn(const std::string& url) {
  std::vector<std::string> out;
  size_t scheme = url.find("://");
  if (scheme != std::string::npos) {
    size_t end = url.find_first_of("/?", scheme + 3);
    std::string authority = url.substr(scheme + 3, end == std::string::npos ? std::string::npos : end - scheme - 3);
    size_t at = authority.rfind('@');
    size_t colon = authority.find(':');
    if (at != std::string::npos && colon != std::string::npos && colon < at) {
      out.push_back(authority.substr(colon + 1, at - colon - 1));
    }
  }
  for (size_t i = 0; i < url.size(); ++i) {
    if (!IsPasswordKeyAt(url, i)) continue;
    size_t j = i + 8;
    while (j < url.size() && url[j] == ' ') ++j;
    if (j >= url.size() || url[j] != '=') continue;
    ++j;
    while (j < url.size() && url[j] == ' ') ++j;
    size_t start = j;
    if (j < url.size() && url[j] == '\'') {
      size_t close = url.find('\'', j + 1);
      out.push_back(url.substr(j + 1, close == std::string::npos ? std::string::npos : close - j - 1));
      continue;
    }
    while (j < url.size() && url[j] != '&' && url[j] != ' ') ++j;
    out.push_back(url.substr(start, j - start));
  }
  // Percent-decoded forms too: libpq quotes either in its messages.
  size_t raw = out.size();
  for (size_t k = 0; k < raw; ++k) {
    std::string decoded;
    const std::string& p = out[k];
    for (size_t i = 0; i < p.size(); ++i) {
      if (p[i] == '%' && i + 2 < p.size() && std::isxdigit(static_cast<unsigned char>(p[i + 1])) &&
          std::isxdigit(static_cast<unsigned char>(p[i + 2]))) {
        decoded.push_back(static_cast<char>(std::stoi(p.substr(i + 1, 2), nullptr, 16)));
        i += 2;
      } else {
        decoded.push_back(p[i]);
      }
    }
    if (decoded != p) out.push_back(decoded);
  }
  std::erase_if(out, [](const std::string& p) { return p.empty(); });
  return out;
}

}  // namespace

std::string Database::RedactUrl(const std::string& url) { return RedactSecrets(url, url); }

std::string Database::RedactSecrets(const std::string& text, const std::string& url) {
  std::string out = text;
  // Longest first, so that a password containing another is replaced whole.
  std::vector<std::string> secrets = PasswordsIn(url);
  std::sort(secrets.begin(), secrets.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  for (const std::string& secret : secrets) {
    for (size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + 3)) {
      out.replace(at, secret.size(), "***");
    }
  }
  return out;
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
