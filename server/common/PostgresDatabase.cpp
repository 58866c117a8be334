/*
 * Implements the Database interface over a single libpq connection. Execute and Query, and through
 * them Ping and the transaction calls, go through Run, which reconnects if needed, rewrites
 * placeholders, binds parameters as text and turns a failed result into a DbError. ExecuteScript
 * bypasses Run and sends its text unconverted. Nothing here locks, and libpq allows only one
 * thread at a time on a connection, so callers must serialise their use.
 */
#include <libpq-fe.h>

#include <cstdio>
#include <string>
#include <unordered_map>

#include "server/common/DatabaseBackends.h"

namespace server {
namespace {

// '?' placeholders become $1, $2, ...; quoted text and identifiers are left alone.
std::string ToDollarPlaceholders(std::string_view sql) {
  std::string out;
  out.reserve(sql.size() + 8);
  int n = 0;
  char quote = 0;
  for (char c : sql) {
    if (quote) {
      // A doubled quote, as in 'it''s', closes and at once reopens the literal, so it needs no
      // case of its own. "a = '?' AND b = ?" becomes "a = '?' AND b = $1".
      if (c == quote) quote = 0;
      out.push_back(c);
    } else if (c == '\'' || c == '"') {
      quote = c;
      out.push_back(c);
    } else if (c == '?') {
      out += "$" + std::to_string(++n);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Owns one libpq result and frees it on scope exit, also when reading the rows throws. Copying is
// off because two owners would clear it twice.
class PgResult {
 public:
  explicit PgResult(PGresult* r) : _r(r) {}
  ~PgResult() { PQclear(_r); }
  PgResult(const PgResult&) = delete;
  PgResult& operator=(const PgResult&) = delete;
  PGresult* get() const { return _r; }

 private:
  PGresult* _r;
};

class PostgresDatabase final : public Database {
 public:
  explicit PostgresDatabase(const std::string& url) : _url(url), _label(RedactUrl(url)) {
    _conn = PQconnectdb(url.c_str());
    // libpq returns a connection object even when connecting fails, and the destructor does not
    // run after a throwing constructor, so it is finished here. The message is copied first
    // because its text belongs to the connection.
    if (PQstatus(_conn) != CONNECTION_OK) {
      std::string msg = PQerrorMessage(_conn);
      PQfinish(_conn);
      _conn = nullptr;
      // libpq may quote parts of the URL, the password among them, in its message.
      throw DbError(_label + ": cannot connect: " + RedactSecrets(Trim(msg), _url));
    }
    // Without this, libpq prints server notices to stderr, between the structured log lines.
    PQsetNoticeProcessor(_conn, [](void*, const char*) {}, nullptr);
  }

  ~PostgresDatabase() override { PQfinish(_conn); }

  DbDialect Dialect() const override { return DbDialect::Postgres; }

  int64_t Execute(std::string_view sql, const std::vector<DbValue>& params) override {
    PgResult r(Run(sql, params));
    const char* changed = PQcmdTuples(r.get());
    // Commands without a row count, such as BEGIN, give an empty string, which std::stoll would
    // reject by throwing.
    return changed && *changed ? std::stoll(changed) : 0;
  }

  std::vector<DbRow> Query(std::string_view sql, const std::vector<DbValue>& params) override {
    PgResult r(Run(sql, params));
    std::vector<DbRow> rows;
    int nrows = PQntuples(r.get()), ncols = PQnfields(r.get());
    rows.reserve(nrows);
    for (int i = 0; i < nrows; ++i) {
      DbRow row;
      row.reserve(ncols);
      for (int j = 0; j < ncols; ++j) {
        // NULL has to be asked for separately, since libpq returns an empty string as its value.
        if (PQgetisnull(r.get(), i, j)) {
          row.emplace_back(std::nullopt);
        } else {
          row.emplace_back(std::string(PQgetvalue(r.get(), i, j), PQgetlength(r.get(), i, j)));
        }
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  void ExecuteScript(std::string_view sql) override {
    if (PQstatus(_conn) == CONNECTION_BAD) PQreset(_conn);
    std::string text(sql);
    // PQexec accepts several statements in one string, which PQexecParams does not; it needs a
    // terminated string, hence the copy.
    PgResult r(PQexec(_conn, text.c_str()));
    Check(r.get(), sql);
  }

  bool Ping() override {
    try {
      // Goes through Run, so a broken connection gets a reconnect attempt before the answer is
      // false.
      return !Query("SELECT 1", {}).empty();
    } catch (const DbError&) {
      return false;
    }
  }

  void Begin() override { Execute("BEGIN", {}); }
  void Commit() override { Execute("COMMIT", {}); }
  void Rollback() override {
    // Skipped when no transaction is open, for instance after a reconnect has already dropped it.
    if (PQtransactionStatus(_conn) != PQTRANS_IDLE) Execute("ROLLBACK", {});
  }

 private:
  static std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
  }

  // Returns a checked result that the caller must clear; Execute and Query wrap it in PgResult at
  // once.
  PGresult* Run(std::string_view sql, const std::vector<DbValue>& params) {
    // A connection lost to a server restart stays broken; reconnect before the next
    // statement so that a long-running writer recovers with the server. A transaction that
    // was open is gone with the old connection, and its statements already failed.
    if (PQstatus(_conn) == CONNECTION_BAD) PQreset(_conn);
    // Each distinct SQL text is converted once and kept for the life of this object, so values
    // belong in the parameters, not in the text.
    std::string key(sql);
    auto it = _converted.find(key);
    if (it == _converted.end()) it = _converted.emplace(key, ToDollarPlaceholders(sql)).first;
    // Sized up front and never grown, because the pointers in values refer into these strings
    // until the call returns.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (size_t i = 0; i < params.size(); ++i) {
      const DbValue& v = params[i];
      // The pointer stays null, which libpq sends as SQL NULL; an empty string gets a real pointer
      // and stays distinct.
      if (std::holds_alternative<std::nullptr_t>(v)) continue;
      if (auto* n = std::get_if<int64_t>(&v)) {
        texts[i] = std::to_string(*n);
      } else if (auto* d = std::get_if<double>(&v)) {
        char buf[64];
        // Seventeen significant digits are enough for a double to read back as the same value.
        std::snprintf(buf, sizeof buf, "%.17g", *d);
        texts[i] = buf;
      } else {
        texts[i] = std::get<std::string>(v);
        // libpq takes text parameters as C strings: U+0000 would silently cut the value.
        if (texts[i].find('\0') != std::string::npos) {
          throw DbError(_label + ": parameter " + std::to_string(i + 1) + " holds U+0000, which PostgreSQL text cannot store");
        }
      }
      values[i] = texts[i].c_str();
    }
    // No parameter types are given, so the server infers them; the final 0 asks for results as
    // text.
    PGresult* r = PQexecParams(_conn, it->second.c_str(), static_cast<int>(params.size()), nullptr, values.data(),
                               nullptr, nullptr, 0);
    try {
      Check(r, sql);
    } catch (...) {
      // No PgResult owns the result yet, so it would leak if the exception simply passed through.
      PQclear(r);
      throw;
    }
    return r;
  }

  void Check(PGresult* r, std::string_view sql) {
    ExecStatusType status = PQresultStatus(r);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    // Only the primary message and the SQLSTATE: the detail line can quote stored values.
    const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    // The result can be null, for example when libpq runs out of memory; its status then reads as
    // a fatal error and the connection's own message is used.
    std::string msg = primary ? primary : Trim(PQerrorMessage(_conn));
    if (state) msg += std::string(" (SQLSTATE ") + state + ")";
    // Quotes at most 200 bytes of the SQL and none of the bound parameters.
    throw DbError(_label + ": '" + std::string(sql.substr(0, 200)) + "' failed: " + RedactSecrets(msg, _url));
  }

  std::string _url;  // for hiding its password in messages; never written anywhere
  std::string _label;
  PGconn* _conn = nullptr;
  std::unordered_map<std::string, std::string> _converted;
};

}  // namespace

std::unique_ptr<Database> OpenPostgres(const std::string& url) { return std::make_unique<PostgresDatabase>(url); }

}  // namespace server
