// Log service ingest against raw SQLite, both durable (WAL, synchronous=FULL), both storing
// the same 100-record batches from the same number of connections. The service takes them
// over HTTP, checks and parses them, and group-commits; the baseline has one SQLite
// connection per client, each committing as many batches per transaction as the service did in
// that round (its log_commits_total), with a prepared statement.
// The two run in turn (A B A B ...) so that the machine's load hits both; the median of the
// per-round ratios is reported.
//
//   bench_logs_ingest [--batches N] [--clients N] [--rounds N] [--dir PATH]

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/common/Config.h"
#include "server/common/JsonLog.h"
#include "server/logs/LogService.h"
#include "tests/server/support/HttpClient.h"

namespace {

using Clock = std::chrono::steady_clock;

// One log record in two forms: json is the complete text that both sides store, while the other
// fields are the column values the baseline binds directly, so it has no parsing to do. The
// service is sent only the json.
struct Record {
  std::string ev, device, session, index, json;
};

// Records shaped like the client's: the event's value, the event fields and the device
// record (about 400 bytes each).
std::vector<std::vector<Record>> MakeBatches(int batches) {
  std::vector<std::vector<Record>> out(static_cast<size_t>(batches));
  for (int b = 0; b < batches; ++b) {
    // Devices repeat every 97 batches but each batch has its own session. Batches 0 and 97 share a
    // device yet differ in session-0 and session-97, so device, session and index together are
    // unique and the baseline's unique index drops no row.
    std::string device = "3f6c1a2e-" + std::to_string(b % 97), session = "session-" + std::to_string(b);
    for (int i = 0; i < 100; ++i) {
      // ordered_json keeps the fields in the order written here. Every third record, starting with
      // the first, is a heartbeat: 34 of the 100.
      nlohmann::ordered_json r = {
          {"value", R"({"mediationType":"sim","unitId":"reward_main","adtype":"reward"})"},
          {"ev", i % 3 ? "ad_load" : "heartbeat"},
          {"clientTs", std::to_string(1797985862 + i)},
          {"logIndex", std::to_string(i)},
          {"gameName", "trickpuzzle"},
          {"deviceId", device},
          {"package", "com.example.trickpuzzle"},
          {"appVersion", "1.4.2"},
          {"platform", "android"},
          {"androidId", "a1b2c3d4e5f60718"},
          {"attrid", "organic"},
          {"sessionId", session}};
      out[b].push_back({r["ev"], device, session, std::to_string(i), r.dump()});
    }
  }
  return out;
}

// Joins the already serialised records with commas inside the __logs__ array, without parsing them
// again.
std::string Body(const std::vector<Record>& batch) {
  std::string body = "{\"__logs__\":[";
  for (size_t i = 0; i < batch.size(); ++i) body += (i ? "," : "") + batch[i].json;
  return body + "]}";
}

// Ends the whole benchmark on any error. DONE and ROW count as success because sqlite3_step
// reports those instead of OK.
void Check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "sqlite %s: %s\n", what, sqlite3_errmsg(db));
    std::exit(1);
  }
}

// Returns records per second. The path must not hold a database with this table yet, since the
// schema is created without IF NOT EXISTS; main empties the folder before each round.
double RawSqlite(const std::string& path, const std::vector<std::vector<Record>>& batches, int clients,
                 size_t batchesPerCommit) {
  {
    // The schema is built on a connection of its own, closed before the clock starts. WAL mode is
    // stored in the database file and so carries over to the clients' connections; synchronous is
    // a setting of each connection, so every thread sets it again.
    sqlite3* db = nullptr;
    Check(sqlite3_open(path.c_str(), &db), db, "open");
    Check(sqlite3_exec(db,
                       "PRAGMA journal_mode=WAL;"
                       "CREATE TABLE log_records (id INTEGER PRIMARY KEY AUTOINCREMENT, received_at INTEGER NOT NULL,"
                       " ev TEXT, device_id TEXT, session_id TEXT, log_index TEXT, record TEXT NOT NULL);"
                       "CREATE UNIQUE INDEX log_records_dedupe ON log_records (device_id, session_id, log_index);"
                       "CREATE INDEX log_records_ev_time ON log_records (ev, received_at);"
                       "CREATE INDEX log_records_time ON log_records (received_at);",
                       nullptr, nullptr, nullptr),
          db, "schema");
    sqlite3_close(db);
  }
  std::atomic<size_t> next{0};
  auto start = Clock::now();
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&] {
      sqlite3* db = nullptr;
      Check(sqlite3_open(path.c_str(), &db), db, "open");
      // SQLite lets one connection write at a time. The others wait here for up to a minute
      // instead of getting SQLITE_BUSY, which Check would treat as fatal.
      sqlite3_busy_timeout(db, 60000);
      Check(sqlite3_exec(db, "PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr), db, "pragma");
      sqlite3_stmt* insert = nullptr;
      Check(sqlite3_prepare_v2(db,
                               "INSERT INTO log_records (received_at, ev, device_id, session_id, log_index, record) "
                               "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING",
                               -1, &insert, nullptr),
            db, "prepare");
      // Each fetch_add claims a run of batches that no other thread gets. With 10 batches and 4
      // per commit the runs are 0-3, 4-7 and 8-9, the last one shortened by the std::min below.
      for (size_t first; (first = next.fetch_add(batchesPerCommit)) < batches.size();) {
        // IMMEDIATE takes the write lock at once, so waiting for other writers happens here and
        // not in the middle of the inserts. All rows of the transaction share one timestamp, in
        // microseconds.
        Check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db, "begin");
        sqlite3_int64 now = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
        for (size_t i = first; i < std::min(batches.size(), first + batchesPerCommit); ++i)
        for (const Record& r : batches[i]) {
          sqlite3_bind_int64(insert, 1, now);
          // SQLITE_STATIC means SQLite makes no copy of the text, so the strings must stay
          // unchanged until the step is done. They do: the batches are const here and outlive the
          // joined threads.
          sqlite3_bind_text(insert, 2, r.ev.data(), static_cast<int>(r.ev.size()), SQLITE_STATIC);
          sqlite3_bind_text(insert, 3, r.device.data(), static_cast<int>(r.device.size()), SQLITE_STATIC);
          sqlite3_bind_text(insert, 4, r.session.data(), static_cast<int>(r.session.size()), SQLITE_STATIC);
          sqlite3_bind_text(insert, 5, r.index.data(), static_cast<int>(r.index.size()), SQLITE_STATIC);
          sqlite3_bind_text(insert, 6, r.json.data(), static_cast<int>(r.json.size()), SQLITE_STATIC);
          Check(sqlite3_step(insert), db, "insert");
          // A statement that has been stepped must be reset before new values can be bound to it.
          sqlite3_reset(insert);
        }
        Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
      }
      sqlite3_finalize(insert);
      sqlite3_close(db);
    });
  }
  for (auto& t : threads) t.join();
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // Relies on MakeBatches putting exactly 100 records in each batch. The time includes opening the
  // clients' connections and preparing their statements.
  return batches.size() * 100 / seconds;
}

// Runs the log service inside this process, posts every body to it over loopback and returns
// records per second. retries and commits are results for the caller; main derives the baseline's
// transaction size from commits.
double Service(const std::string& path, const std::vector<std::string>& bodies, int clients, int& retries,
               uint64_t& commits) {
  server::Config config(server::logs::LogServiceDefaults());
  // Port 0 lets the system pick a free port, so the real one is read from BoundAddress once the
  // service has started.
  config.LoadFlags({"--listen", "127.0.0.1:0", "--db", "sqlite:" + path});
  server::logs::LogService service(server::logs::LogServiceOptions::FromConfig(config));
  service.Start();
  std::string url = "http://127.0.0.1:" + std::to_string(service.Http().BoundAddress().port) +
                    "/logstores/sdklog/track";
  std::atomic<size_t> next{0};
  std::atomic<int> retried{0}, failed{0};
  auto start = Clock::now();
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&] {
      server::test::HttpClient client;
      // Clients draw the next body from a shared counter, so a fast one takes more of them. Each
      // thread has its own HttpClient.
      for (size_t i; (i = next++) < bodies.size();) {
        const std::string& body = bodies[i];
        std::vector<std::string> headers{"Content-Type: application/json;charset=utf-8", "x-log-apiversion: 0.6.0",
                                         "x-log-bodyrawsize: " + std::to_string(body.size())};
        for (int attempt = 0; attempt < 100; ++attempt) {
          long status = client.Post(url, body, headers).status;
          if (status == 200) break;
          // A 429 sends the same body again at once and counts as a retry. Any other status but
          // 200 gives the batch up, and the run then exits below, because a rate with batches
          // missing would not compare.
          if (status != 429) {
            ++failed;
            break;
          }
          ++retried;
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  retries = retried;
  // Read after the clock has stopped and all clients are done, so the request costs no measured
  // time and the count covers their commits.
  std::string metrics = server::test::HttpClient().Get(url.substr(0, url.find("/logstores")) + "/metrics").body;
  // The leading newline ties the match to the start of a line, which skips comment lines that
  // mention the same name. The searched text is 19 characters long, so the number begins at + 19.
  size_t at = metrics.find("\nlog_commits_total ");
  commits = at == std::string::npos ? 0 : std::stoull(metrics.substr(at + 19));
  if (failed) {
    std::fprintf(stderr, "%d batches failed\n", failed.load());
    std::exit(1);
  }
  return bodies.size() * 100 / seconds;
}

}  // namespace

int main(int argc, char** argv) {
  int batches = 300, clients = 8, rounds = 3;
  std::string dir;
  // Flags are read in pairs of name and value. At least one round is forced because the median at
  // the end needs an entry.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--batches") batches = std::atoi(argv[i + 1]);
    if (flag == "--clients") clients = std::atoi(argv[i + 1]);
    if (flag == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
    if (flag == "--dir") dir = argv[i + 1];
  }
  // On the build's disk rather than a tmpfs, so that every commit really waits for fsync.
  std::filesystem::path root = dir.empty() ? std::filesystem::current_path() / "bench-logs-ingest" : std::filesystem::path(dir);
  server::JsonLog::SetMinLevel(server::LogLevel::Warn);

  auto data = MakeBatches(batches);
  // The request bodies are built once, before any timing, and reused in every round.
  std::vector<std::string> bodies;
  for (const auto& b : data) bodies.push_back(Body(b));

  std::printf("ingest of %d batches x 100 records from %d connections, durable SQLite (WAL, synchronous=FULL)\n",
              batches, clients);
  std::vector<double> ratios;
  for (int round = 0; round < rounds; ++round) {
    // Deletes everything under root, here and again after the last round, so --dir must name a
    // folder that holds nothing else. Both databases have to start out empty each round.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    // The service first: the baseline then commits as many batches per transaction as it did.
    int retries = 0;
    uint64_t commits = 0;
    double service = Service((root / "service.db").string(), bodies, clients, retries, commits);
    // Rounds to the nearest whole number: 300 batches in 80 commits are 3.75 each, and (300 + 40)
    // / 80 gives 4. With no commit count it falls back to one batch per transaction.
    size_t perCommit = commits ? std::max<size_t>(1, (bodies.size() + commits / 2) / commits) : 1;
    double raw = RawSqlite((root / "raw.db").string(), data, clients, perCommit);
    ratios.push_back(service / raw);
    std::printf("  round %d: log service %9.0f records/s (%d retries after 429, %zu batches per commit), raw SQLite "
                "%9.0f records/s (baseline, the same per commit), ratio %.2f\n",
                round + 1, service, retries, perCommit, raw, service / raw);
  }
  std::filesystem::remove_all(root);
  std::sort(ratios.begin(), ratios.end());
  // With an even number of rounds this is the upper of the two middle ratios: of four, the third
  // smallest.
  std::printf("  median ratio service / raw: %.2f (goal >= 0.80)\n", ratios[ratios.size() / 2]);
  return 0;
}
