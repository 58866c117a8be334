// 1,000 set-and-save cycles of the preference store against raw SQLite running the same upsert
// in the same kind of transaction with the same journal and synchronous settings. Both run on
// the same disk in the same process, interleaved over several rounds; the medians are compared.

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace {

// Times repeated writes of one integer under one key, each in its own committed transaction,
// through hand-written SQLite calls and through the preference store. Every round gives each side
// a new database file in a temporary folder, and opening the database stays outside the timed
// loop. The medians become a ratio that is only printed: a missed goal still exits with 0, while a
// failed setup, commit or save ends the process with 1.
constexpr int kCycles = 1000;
constexpr int kRounds = 5;

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

double RawSqlite(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  // With WAL, synchronous=FULL syncs the log at each commit, so every cycle pays for reaching the
  // disk.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
      !Exec(db, "PRAGMA journal_mode=WAL") || !Exec(db, "PRAGMA synchronous=FULL") ||
      !Exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                "value NOT NULL) WITHOUT ROWID")) {
    std::fprintf(stderr, "raw sqlite setup failed: %s\n", sqlite3_errmsg(db));
    std::exit(1);
  }
  // Prepared once and reused, so the loop measures execution and not SQL parsing. Each statement
  // is reset after its step to be ready for the next cycle.
  sqlite3_stmt *begin = nullptr, *commit = nullptr, *upsert = nullptr;
  sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
  sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
  sqlite3_prepare_v2(db,
                     "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) ON CONFLICT(key) DO UPDATE "
                     "SET type = excluded.type, value = excluded.value",
                     -1, &upsert, nullptr);
  auto start = Clock::now();
  for (int i = 0; i < kCycles; ++i) {
    sqlite3_step(begin);
    sqlite3_reset(begin);
    // SQLITE_STATIC makes SQLite keep the pointer without copying, which is valid because a
    // literal outlives the statement. The key stays the same, so cycle 0 inserts the row and later
    // cycles update it.
    sqlite3_bind_text(upsert, 1, "savedLevelNum", -1, SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, 1);
    sqlite3_bind_int64(upsert, 3, i);
    sqlite3_step(upsert);
    sqlite3_reset(upsert);
    if (sqlite3_step(commit) != SQLITE_DONE) {
      std::fprintf(stderr, "raw sqlite commit failed: %s\n", sqlite3_errmsg(db));
      std::exit(1);
    }
    sqlite3_reset(commit);
  }
  double ms = Milliseconds(Clock::now() - start);
  // Statements must be finalized first, because sqlite3_close refuses to close a connection that
  // still has any.
  sqlite3_finalize(begin);
  sqlite3_finalize(commit);
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  return ms;
}

double Store(const std::filesystem::path& file) {
  engine::Prefs prefs(file);
  if (!prefs.IsPersistent()) std::exit(1);
  auto start = Clock::now();
  for (int i = 0; i < kCycles; ++i) {
    // A new value each cycle, as on the raw side, followed by its own save to match one
    // transaction per cycle.
    prefs.SetInt("savedLevelNum", i);
    if (!prefs.Save()) std::exit(1);
  }
  return Milliseconds(Clock::now() - start);
}

// Sorts its own copy, leaving the caller's order alone. Five rounds give index 2, the third
// fastest; the vector must not be empty.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  engine::Log::SetStderrEnabled(false);
  // mkdtemp overwrites the trailing X characters in place, so the path is built as a mutable
  // string and read back only after the call.
  std::string pattern = (std::filesystem::temp_directory_path() / "tp-prefs-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  std::filesystem::path folder = pattern;

  std::vector<double> raw, store;
  for (int round = 0; round < kRounds; ++round) {
    raw.push_back(RawSqlite(folder / ("raw-" + std::to_string(round) + ".db")));
    store.push_back(Store(folder / ("store-" + std::to_string(round) + ".db")));
  }
  std::filesystem::remove_all(folder);

  double rawMs = Median(raw), storeMs = Median(store);
  double ratio = rawMs > 0 ? storeMs / rawMs : 0;
  std::printf("prefs set-and-save, %d cycles, WAL + synchronous=FULL, median of %d rounds\n", kCycles, kRounds);
  std::printf("  raw sqlite (baseline)  %9.2f ms  %7.1f us/cycle\n", rawMs, rawMs * 1000 / kCycles);
  std::printf("  preference store       %9.2f ms  %7.1f us/cycle\n", storeMs, storeMs * 1000 / kCycles);
  std::printf("  ratio                  %9.2f    (goal <= 1.50: %s)\n", ratio, ratio <= 1.5 ? "met" : "MISSED");
  return 0;
}
