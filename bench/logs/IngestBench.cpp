// Log service ingest against raw SQLite, both durable (WAL, synchronous=FULL), both storing
// the same 100-record batches one transaction per batch at most. The service takes them
// over HTTP from several connections, checks and parses them, and group-commits; the
// baseline inserts pre-split values with one prepared statement.
//
//   bench_logs_ingest [--batches N] [--clients N] [--dir PATH]

#include <sqlite3.h>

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

struct Record {
  std::string ev, device, session, index, json;
};

// Records shaped like the client's: the event's value, the event fields and the device
// record (about 400 bytes each).
std::vector<std::vector<Record>> MakeBatches(int batches) {
  std::vector<std::vector<Record>> out(static_cast<size_t>(batches));
  for (int b = 0; b < batches; ++b) {
    std::string device = "3f6c1a2e-" + std::to_string(b % 97), session = "session-" + std::to_string(b);
    for (int i = 0; i < 100; ++i) {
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

std::string Body(const std::vector<Record>& batch) {
  std::string body = "{\"__logs__\":[";
  for (size_t i = 0; i < batch.size(); ++i) body += (i ? "," : "") + batch[i].json;
  return body + "]}";
}

void Check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "sqlite %s: %s\n", what, sqlite3_errmsg(db));
    std::exit(1);
  }
}

double RawSqlite(const std::string& path, const std::vector<std::vector<Record>>& batches) {
  sqlite3* db = nullptr;
  Check(sqlite3_open(path.c_str(), &db), db, "open");
  Check(sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                     "CREATE TABLE log_records (id INTEGER PRIMARY KEY AUTOINCREMENT, received_at INTEGER NOT NULL,"
                     " ev TEXT, device_id TEXT, session_id TEXT, log_index TEXT, record TEXT NOT NULL);"
                     "CREATE UNIQUE INDEX log_records_dedupe ON log_records (device_id, session_id, log_index);"
                     "CREATE INDEX log_records_ev_time ON log_records (ev, received_at);"
                     "CREATE INDEX log_records_time ON log_records (received_at);",
                     nullptr, nullptr, nullptr),
        db, "schema");
  sqlite3_stmt* insert = nullptr;
  Check(sqlite3_prepare_v2(db,
                           "INSERT INTO log_records (received_at, ev, device_id, session_id, log_index, record) "
                           "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING",
                           -1, &insert, nullptr),
        db, "prepare");
  auto start = Clock::now();
  for (const auto& batch : batches) {
    Check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_int64 now = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    for (const Record& r : batch) {
      sqlite3_bind_int64(insert, 1, now);
      sqlite3_bind_text(insert, 2, r.ev.data(), static_cast<int>(r.ev.size()), SQLITE_STATIC);
      sqlite3_bind_text(insert, 3, r.device.data(), static_cast<int>(r.device.size()), SQLITE_STATIC);
      sqlite3_bind_text(insert, 4, r.session.data(), static_cast<int>(r.session.size()), SQLITE_STATIC);
      sqlite3_bind_text(insert, 5, r.index.data(), static_cast<int>(r.index.size()), SQLITE_STATIC);
      sqlite3_bind_text(insert, 6, r.json.data(), static_cast<int>(r.json.size()), SQLITE_STATIC);
      Check(sqlite3_step(insert), db, "insert");
      sqlite3_reset(insert);
    }
    Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
  }
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  sqlite3_finalize(insert);
  sqlite3_close(db);
  return batches.size() * 100 / seconds;
}

double Service(const std::string& path, const std::vector<std::string>& bodies, int clients, int& retries) {
  server::Config config(server::logs::LogServiceDefaults());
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
      for (size_t i; (i = next++) < bodies.size();) {
        const std::string& body = bodies[i];
        std::vector<std::string> headers{"Content-Type: application/json;charset=utf-8", "x-log-apiversion: 0.6.0",
                                         "x-log-bodyrawsize: " + std::to_string(body.size())};
        for (int attempt = 0; attempt < 100; ++attempt) {
          long status = client.Post(url, body, headers).status;
          if (status == 200) break;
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
  if (failed) {
    std::fprintf(stderr, "%d batches failed\n", failed.load());
    std::exit(1);
  }
  return bodies.size() * 100 / seconds;
}

}  // namespace

int main(int argc, char** argv) {
  int batches = 300, clients = 8;
  std::string dir;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--batches") batches = std::atoi(argv[i + 1]);
    if (flag == "--clients") clients = std::atoi(argv[i + 1]);
    if (flag == "--dir") dir = argv[i + 1];
  }
  // On the build's disk rather than a tmpfs, so that every commit really waits for fsync.
  std::filesystem::path root = dir.empty() ? std::filesystem::current_path() / "bench-logs-ingest" : std::filesystem::path(dir);
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  server::JsonLog::SetMinLevel(server::LogLevel::Warn);

  auto data = MakeBatches(batches);
  std::vector<std::string> bodies;
  for (const auto& b : data) bodies.push_back(Body(b));

  double raw = RawSqlite((root / "raw.db").string(), data);
  int retries = 0;
  double service = Service((root / "service.db").string(), bodies, clients, retries);
  std::filesystem::remove_all(root);

  std::printf("ingest of %d batches x 100 records, durable SQLite (WAL, synchronous=FULL)\n", batches);
  std::printf("  raw SQLite, one transaction per batch : %10.0f records/s (baseline)\n", raw);
  std::printf("  log service, %2d HTTP connections      : %10.0f records/s (%d retries after 429)\n", clients,
              service, retries);
  std::printf("  ratio service / raw                   : %10.2f (goal >= 0.50)\n", service / raw);
  return 0;
}
