/*
 * Keeps preferences in an in-memory map and writes the changes to SQLite on request. Opening loads
 * the rows into the map, after which reads are answered from memory and do not touch the database.
 * Setters and deletes change the map and record what is pending; saving opens a transaction,
 * applies a pending clear first, then upserts or deletes each dirty key according to whether the
 * map still holds it, and forgets the pending work only after the commit. When no database can be
 * opened, the handle stays null and the same map serves alone.
 */
#include "engine/prefs/Prefs.h"

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <set>
#include <variant>

#include "engine/core/Log.h"
#include "engine/prefs/FloatText.h"

// Storage: one table, one row per key, with the value's type beside it. Ints are INTEGER, floats
// and strings are TEXT (floats through FormatFloat, so no locale reaches the file).
//
// Durability: WAL journal with synchronous=FULL. WAL alone already keeps a committed transaction
// across a killed process and never exposes a half-written one (readers ignore frames past the
// last commit record). FULL adds an fsync of the log at every commit, so a Save() that returned
// also survives a power cut or a kernel panic, which on a phone is a flat battery. A save is one
// small transaction at a level change or a purchase, so the fsync is cheap where it happens.

namespace engine {
namespace {

// These numbers are stored in the type column, so changing one makes existing rows load as another
// type or be skipped.
enum class ValueType : int { Int = 1, Float = 2, String = 3 };
using Value = std::variant<int, float, std::string>;

// Owns one prepared statement and finalizes it on Reset, on a new Prepare and on destruction;
// copying is barred because two owners would finalize the same handle.
class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { Reset(); }

  bool Prepare(sqlite3* db, const char* sql) {
    Reset();
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &_stmt, nullptr) == SQLITE_OK;
  }
  void Reset() {
    if (_stmt != nullptr) sqlite3_finalize(_stmt);
    _stmt = nullptr;
  }
  sqlite3_stmt* get() const { return _stmt; }

 private:
  sqlite3_stmt* _stmt = nullptr;
};

enum class OpenOutcome { Ok, NotADatabase, Failed };

// Extended codes carry the primary code in their low byte, so the mask lets SQLITE_CORRUPT_INDEX
// (779) compare as 779 & 0xff = 11, which is SQLITE_CORRUPT. A true result makes Open() move the
// file aside and start empty.
bool IsCorruptionCode(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
         primary == SQLITE_ERROR || primary == SQLITE_MISMATCH;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  result += std::string(suffix);
  return result;
}

}  // namespace

struct Prefs::Impl {
  std::filesystem::path file;
  sqlite3* db = nullptr;
  Statement begin, commit, rollback, upsert, remove, removeAll;

  std::map<std::string, Value, std::less<>> values;
  // Keys changed since the last successful save; a key absent from `values` is to be deleted.
  std::set<std::string, std::less<>> dirty;
  // Makes the next save empty the table before the dirty keys are written, so keys set after a
  // DeleteAll survive it.
  bool clearAllPending = false;

  ~Impl() { Close(); }

  // Statements are finalized before the connection closes. sqlite3_close_v2 also tolerates a
  // statement still alive in a local scope of TryOpen: the connection then lingers until that
  // statement is finalized, which happens before TryOpen returns. Calling this twice is harmless.
  void Close() {
    for (Statement* s : {&begin, &commit, &rollback, &upsert, &remove, &removeAll}) s->Reset();
    if (db != nullptr) sqlite3_close_v2(db);
    db = nullptr;
  }

  std::string ErrorText() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

  bool Exec(const char* sql, int* code) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    sqlite3_free(message);
    *code = rc;
    return rc == SQLITE_OK;
  }

  // Opens the file, sets the journal up and loads every row. On failure leaves the store closed
  // and says whether the file itself is unreadable (and so should be moved aside).
  OpenOutcome TryOpen(std::string& error) {
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      error = ErrorText();
      Close();
      return OpenOutcome::Failed;
    }
    sqlite3_extended_result_codes(db, 1);
    // Only a second process on the same file (another instance, an inspecting tool) can hold the
    // lock; wait briefly for it rather than stall the frame for long.
    sqlite3_busy_timeout(db, 500);

    // The message must be copied before Close() drops the connection it comes from. The code
    // decides whether Open() replaces the file or leaves it alone, for example when it is merely
    // locked.
    auto fail = [&](int code) {
      error = ErrorText();
      Close();
      return IsCorruptionCode(code) ? OpenOutcome::NotADatabase : OpenOutcome::Failed;
    };

    // The first statement that reads the header is where a foreign file shows up.
    {
      Statement mode;
      if (!mode.Prepare(db, "PRAGMA journal_mode=WAL")) return fail(sqlite3_errcode(db));
      rc = sqlite3_step(mode.get());
      if (rc != SQLITE_ROW) return fail(rc);
      std::string_view journal = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
      if (journal != "wal") {
        error = "journal mode stays '" + std::string(journal) + "', expected 'wal'";
        Close();
        return OpenOutcome::Failed;
      }
    }
    if (!Exec("PRAGMA synchronous=FULL", &rc)) return fail(rc);
    {
      Statement check;
      if (!check.Prepare(db, "PRAGMA quick_check")) return fail(sqlite3_errcode(db));
      rc = sqlite3_step(check.get());
      if (rc != SQLITE_ROW) return fail(rc);
      std::string_view verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
      if (verdict != "ok") {
        error = "integrity check: " + std::string(verdict);
        Close();
        return OpenOutcome::NotADatabase;
      }
    }
    // The value column has no declared type, so SQLite converts nothing: an int stays INTEGER and
    // float text stays TEXT, which Load() relies on when it checks the row.
    if (!Exec("CREATE TABLE IF NOT EXISTS prefs("
              "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID",
              &rc)) {
      return fail(rc);
    }
    if (!Load(rc)) return fail(rc);

    // BEGIN IMMEDIATE takes the write lock up front, so a competing writer makes the save fail at
    // its start instead of halfway through.
    bool prepared = begin.Prepare(db, "BEGIN IMMEDIATE") && commit.Prepare(db, "COMMIT") &&
                    rollback.Prepare(db, "ROLLBACK") &&
                    upsert.Prepare(db,
                                   "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, "
                                   "value = excluded.value") &&
                    remove.Prepare(db, "DELETE FROM prefs WHERE key = ?1") &&
                    removeAll.Prepare(db, "DELETE FROM prefs");
    if (!prepared) return fail(sqlite3_errcode(db));
    return OpenOutcome::Ok;
  }

  // Reads into a local map and replaces values only after the last row, so a read error leaves
  // them as they were. On false, rc holds the SQLite code for fail().
  bool Load(int& rc) {
    Statement select;
    if (!select.Prepare(db, "SELECT key, type, value FROM prefs")) {
      rc = sqlite3_errcode(db);
      return false;
    }
    std::map<std::string, Value, std::less<>> loaded;
    size_t skipped = 0;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
      sqlite3_stmt* s = select.get();
      std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                      static_cast<size_t>(sqlite3_column_bytes(s, 0)));
      int type = sqlite3_column_int(s, 1);
      if (type == static_cast<int>(ValueType::Int) && sqlite3_column_type(s, 2) == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(s, 2);
        if (v >= INT32_MIN && v <= INT32_MAX) {
          loaded[key] = static_cast<int>(v);
          continue;
        }
      } else if (type == static_cast<int>(ValueType::Float) || type == static_cast<int>(ValueType::String)) {
        std::string text(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)),
                         static_cast<size_t>(sqlite3_column_bytes(s, 2)));
        if (type == static_cast<int>(ValueType::String)) {
          loaded[key] = std::move(text);
          continue;
        }
        if (auto f = ParseFloat(text)) {
          loaded[key] = *f;
          continue;
        }
      }
      // A skipped row is not marked dirty, so it stays in the file until its key is set again and
      // saved, or everything is deleted.
      ++skipped;
    }
    if (rc != SQLITE_DONE) return false;
    if (skipped > 0) {
      Log::Warning("Preference file " + file.string() + ": skipped " + std::to_string(skipped) +
                   " row(s) whose value does not match its type (expected int, float or string)");
    }
    values = std::move(loaded);
    rc = SQLITE_OK;
    return true;
  }

  // Picks "<name>.corrupt-<n>" with the first n not taken and moves the file (and its log, which
  // belongs to it and must not be replayed into the fresh store) there.
  bool MoveAside(std::filesystem::path& aside, std::string& error) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
      std::filesystem::path candidate = WithSuffix(file, ".corrupt-" + std::to_string(n));
      // A leftover log under the candidate name also rules it out, since SQLite would pair it with
      // the moved database.
      if (std::filesystem::exists(candidate, ec) || std::filesystem::exists(WithSuffix(candidate, "-wal"), ec))
        continue;
      std::filesystem::rename(file, candidate, ec);
      if (ec) {
        error = ec.message();
        return false;
      }
      for (std::string_view side : {"-wal", "-shm"}) {
        std::filesystem::path from = WithSuffix(file, side);
        if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, WithSuffix(candidate, side), ec);
      }
      aside = candidate;
      return true;
    }
    error = "no free name for the moved file";
    return false;
  }

  // Tries at most twice: only a file judged unreadable is moved aside and replaced, and other
  // failures leave it in place. After a failure db is null, which is what IsPersistent() and
  // Save() test.
  void Open() {
    std::string error;
    OpenOutcome outcome = TryOpen(error);
    if (outcome == OpenOutcome::NotADatabase) {
      std::filesystem::path aside;
      std::string moveError;
      if (!MoveAside(aside, moveError)) {
        Log::Error("Preference file " + file.string() + " is not a readable database (" + error +
                   ") and could not be moved aside: " + moveError + "; keeping preferences in memory only");
        return;
      }
      Log::Error("Preference file " + file.string() + " is not a readable database (" + error +
                 "); moved it to " + aside.string() + " and started a fresh store");
      outcome = TryOpen(error);
    }
    if (outcome != OpenOutcome::Ok) {
      Log::Error("Preference file " + file.string() + " cannot be opened (" + error +
                 "); keeping preferences in memory only");
    }
  }

  // Resetting right after the step readies the statement for its next use and ends its hold on the
  // database; rc keeps the result of the step itself.
  bool Step(Statement& statement, int& rc) {
    rc = sqlite3_step(statement.get());
    sqlite3_reset(statement.get());
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
  }

  // A null value means delete the row. The bindings are SQLITE_STATIC, so SQLite keeps bare
  // pointers: the key and the text must outlive the step, and clearing the bindings afterwards
  // leaves no dangling ones.
  bool WriteRow(const std::string& key, const Value* value, int& rc) {
    if (value == nullptr) {
      sqlite3_bind_text(remove.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      bool ok = Step(remove, rc);
      sqlite3_clear_bindings(remove.get());
      return ok;
    }
    sqlite3_stmt* s = upsert.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::string floatText;
    if (const int* i = std::get_if<int>(value)) {
      sqlite3_bind_int(s, 2, static_cast<int>(ValueType::Int));
      sqlite3_bind_int64(s, 3, *i);
    } else if (const float* f = std::get_if<float>(value)) {
      floatText = FormatFloat(*f);
      sqlite3_bind_int(s, 2, static_cast<int>(ValueType::Float));
      sqlite3_bind_text(s, 3, floatText.data(), static_cast<int>(floatText.size()), SQLITE_STATIC);
    } else {
      const std::string& text = std::get<std::string>(*value);
      sqlite3_bind_int(s, 2, static_cast<int>(ValueType::String));
      sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    bool ok = Step(upsert, rc);
    sqlite3_clear_bindings(s);
    return ok;
  }

  bool Save() {
    if (!clearAllPending && dirty.empty()) return true;
    if (db == nullptr) {
      Log::Error("Preference store " + (file.empty() ? std::string("(memory only)") : file.string()) +
                 " has no open file; " + std::to_string(dirty.size()) + " change(s) stay in memory only");
      return false;
    }
    int rc = SQLITE_OK;
    if (!Step(begin, rc)) {
      Log::Error("Preference file " + file.string() + ": cannot start saving: " + ErrorText());
      return false;
    }
    bool ok = true;
    if (clearAllPending) ok = Step(removeAll, rc);
    for (auto it = dirty.begin(); ok && it != dirty.end(); ++it) {
      auto found = values.find(*it);
      ok = WriteRow(*it, found == values.end() ? nullptr : &found->second, rc);
    }
    if (ok) ok = Step(commit, rc);
    if (!ok) {
      // Taken before the rollback, which would overwrite the connection's last error.
      std::string message = ErrorText();
      int ignored = SQLITE_OK;
      // Some errors make SQLite roll back by itself; autocommit is off only while the transaction
      // is still open.
      if (!sqlite3_get_autocommit(db)) Step(rollback, ignored);
      Log::Error("Preference file " + file.string() + ": save failed, changes kept for the next save: " +
                 message);
      return false;
    }
    dirty.clear();
    clearAllPending = false;
    return true;
  }

  // An equal value is dropped, so rewriting it causes no save. Variants holding different types
  // compare unequal, so replacing int 1 with float 1 is recorded and the row's type changes. NaN
  // never equals itself and so is always marked dirty.
  void Set(std::string_view key, Value value) {
    auto it = values.find(key);
    if (it != values.end()) {
      if (it->second == value) return;
      it->second = std::move(value);
    } else {
      values.emplace(std::string(key), std::move(value));
    }
    if (dirty.find(key) == dirty.end()) dirty.emplace(key);
  }

  // Gives null for a missing key and for one of another type alike, which is how the getters fall
  // back to the default. The pointer aims into the map, so it is good only until that key changes.
  template <typename T>
  const T* Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
  }
};

Prefs::Prefs(const std::filesystem::path& file) : _impl(std::make_unique<Impl>()) {
  _impl->file = file;
  if (!file.empty()) _impl->Open();
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Prefs::~Prefs() = default;

void Prefs::SetInt(std::string_view key, int value) { _impl->Set(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { _impl->Set(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { _impl->Set(key, std::string(value)); }

int Prefs::GetInt(std::string_view key, int defaultValue) const {
  const int* v = _impl->Find<int>(key);
  return v != nullptr ? *v : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
  const float* v = _impl->Find<float>(key);
  return v != nullptr ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* v = _impl->Find<std::string>(key);
  return v != nullptr ? *v : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) const { return _impl->values.find(key) != _impl->values.end(); }

// The key is marked even if it was never saved: setting and then deleting "coins" before a save
// runs a DELETE that matches no row.
void Prefs::DeleteKey(std::string_view key) {
  auto it = _impl->values.find(key);
  if (it == _impl->values.end()) return;
  _impl->values.erase(it);
  if (_impl->dirty.find(key) == _impl->dirty.end()) _impl->dirty.emplace(key);
}

void Prefs::DeleteAll() {
  _impl->values.clear();
  _impl->dirty.clear();
  _impl->clearAllPending = true;
}

bool Prefs::Save() { return _impl->Save(); }

const std::filesystem::path& Prefs::File() const { return _impl->file; }
bool Prefs::IsPersistent() const { return _impl->db != nullptr; }
bool Prefs::HasUnsavedChanges() const { return _impl->clearAllPending || !_impl->dirty.empty(); }

namespace {
Prefs* gShared = nullptr;
}  // namespace

Prefs& Prefs::Shared() {
  if (gShared != nullptr) return *gShared;
  // Values put in the fallback are not carried over by a later SetShared().
  static Prefs fallback{std::filesystem::path{}};
  static bool warned = false;
  if (!warned) {
    warned = true;
    Log::Error("Preference store used before the application set one; using a memory-only store");
  }
  return fallback;
}

// Stores only the pointer: the caller keeps ownership and must pass null or another store before
// destroying this one.
void Prefs::SetShared(Prefs* prefs) { gShared = prefs; }

}  // namespace engine
