// "/submitV2" on durable SQLite against raw SQLite writing the same rows with the same settings
// (WAL, synchronous=FULL), one transaction per submission, from the same number of connections.
// The two run in turn for several rounds; prints each round and the median ratio.
//
//   bench_redeem_submit [submissions] [client threads] [rounds]

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/crypto/WireCipher.h"
#include "tests/server/support/HttpClient.h"
#include "tests/server/support/ServiceProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kKey = "BenchKey-0123456";

// Only deviceId changes with i, so no two bodies in a run are alike. The fixed values appear again
// as literals in RawSqlite; change them in both places, or the two sides stop writing the same
// rows.
std::string SubmissionJson(int i) {
  nlohmann::ordered_json j;
  j["gameId"] = "bench";
  j["packageName"] = "com.example.trickpuzzle";
  j["system"] = "android";
  j["deviceId"] = "device-" + std::to_string(i);
  j["idfa"] = "idfa";
  j["cashInfo"] = {{"amount", 150},          {"paypalAccount", "p@example.com"}, {"email", "p@example.com"},
                   {"itemName", "PayPal 100"}, {"itemValue", 100},                 {"itemCurrency", "PayPal"}};
  j["achievement"] = {{"RDM_active_day", "3"}, {"RDM_show_ad_number", "21"}};
  return j.dump();
}

// SQLITE_ROW and SQLITE_DONE count as success because sqlite3_step returns them. Any other code
// ends the whole process, also when a worker thread calls this.
void Check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    std::exit(1);
  }
}

// The rows the service writes for one accepted submission (the request claim, the submission
// and its answer), `perCommit` submissions per durable transaction (as many as the service
// grouped), from `threads` connections at once.
double RawSqlite(const std::string& path, int rows, int threads, int perCommit) {
  {
    sqlite3* db = nullptr;
    Check(sqlite3_open(path.c_str(), &db), db);
    // WAL mode is stored in the database file, so the workers' connections opened later inherit
    // it. The schema is made on a connection of its own, closed before the clock starts.
    Check(sqlite3_exec(db,
                       "PRAGMA journal_mode=WAL;"
                       "CREATE TABLE submissions (id INTEGER PRIMARY KEY AUTOINCREMENT, received_at INTEGER, "
                       "game_id TEXT, package_name TEXT, system TEXT, device_id TEXT, idfa TEXT, account TEXT, "
                       "email TEXT, item_name TEXT, item_currency TEXT, item_value REAL, amount REAL, achievement TEXT, "
                       "status TEXT, reason TEXT, review_id TEXT, answer TEXT, request_digest TEXT, decided_at INTEGER);"
                       "CREATE TABLE submission_requests (digest TEXT PRIMARY KEY, submission_id INTEGER, "
                       "received_at INTEGER NOT NULL);",
                       nullptr, nullptr, nullptr),
          db);
    sqlite3_close(db);
  }
  std::string achievement = R"({"RDM_active_day":"3","RDM_show_ad_number":"21"})";
  std::atomic<int> next{0};
  auto start = Clock::now();
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      sqlite3* db = nullptr;
      Check(sqlite3_open(path.c_str(), &db), db);
      // Only one connection can write at a time. The others wait up to 60 seconds for the lock;
      // without the timeout they would get SQLITE_BUSY at once and Check would end the run.
      sqlite3_busy_timeout(db, 60000);
      // Unlike the journal mode, this setting belongs to the connection, so each worker sets it
      // for itself.
      Check(sqlite3_exec(db, "PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr), db);
      sqlite3_stmt* claim = nullptr;
      sqlite3_stmt* insert = nullptr;
      Check(sqlite3_prepare_v2(db,
                               "INSERT INTO submission_requests (digest, submission_id, received_at) VALUES (?, ?, ?)",
                               -1, &claim, nullptr),
            db);
      Check(sqlite3_prepare_v2(db,
                               "INSERT INTO submissions (received_at, game_id, package_name, system, device_id, idfa, "
                               "account, email, item_name, item_currency, item_value, amount, achievement, status, "
                               "reason, review_id, answer, request_digest) VALUES "
                               "(?, 'bench', 'com.example.trickpuzzle', 'android', ?, 'idfa', 'p@example.com', "
                               "'p@example.com', 'PayPal 100', 'PayPal', 100, 150, ?, 'pending', '', ?, ?, ?)",
                               -1, &insert, nullptr),
            db);
      // fetch_add hands each worker a range of its own. With 10 rows and perCommit 4 the ranges
      // start at 0, 4 and 8; the last is cut to rows 8 and 9 by the min below, and the next start,
      // 12, ends the loop.
      for (int first = next.fetch_add(perCommit); first < rows; first = next.fetch_add(perCommit)) {
        Check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
        for (int i = first; i < std::min(rows, first + perCommit); ++i) {
        std::string device = "device-" + std::to_string(i), digest = std::string(64, 'a') + std::to_string(i);
        std::string review = "1766450000" + std::to_string(100000 + i);
        std::string answer = R"({"data":{"reviewId":")" + review + R"(","timestamp":1766450000},"isSuccess":true})";
        sqlite3_bind_text(claim, 1, digest.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(claim, 2, i + 1);
        sqlite3_bind_int64(claim, 3, 1766450000000000LL + i);
        Check(sqlite3_step(claim), db);
        sqlite3_reset(claim);
        sqlite3_bind_int64(insert, 1, 1766450000000000LL + i);
        sqlite3_bind_text(insert, 2, device.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, achievement.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, review.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, answer.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 6, digest.c_str(), -1, SQLITE_TRANSIENT);
        Check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
        }
        // With WAL and synchronous=FULL the log is synced to disk at each commit, so perCommit
        // decides how many submissions share the cost of one sync.
        Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
      }
      sqlite3_finalize(claim);
      sqlite3_finalize(insert);
      sqlite3_close(db);
    });
  }
  for (auto& w : workers) w.join();
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return rows / seconds;
}

// Starts a server on dbPath, posts the submissions from the client threads and returns submissions
// per second. commits receives the server's own commit counter, from which main sets the
// baseline's group size, or 0 if the metrics lack it.
double Service(const std::string& dbPath, int submissions, int threads, uint64_t& commits) {
  setenv("REDEEM_AES_KEY", kKey, 1);
  // Port 0 lets the system pick a free port, so the address comes from service.Url(). All clients
  // share one loopback address, so the per-address limit has to cover the thread count.
  server::test::ServiceProcess service(REDEEM_SERVER_EXE,
                                       {"--listen", "127.0.0.1:0", "--db", "sqlite:" + dbPath, "--log-level", "warn",
                                        "--max-connections-per-address", "512"});
  std::vector<std::string> bodies(submissions);
  // Encrypted before the clock starts, so the client's cipher work isn't charged to the service.
  for (int i = 0; i < submissions; ++i) bodies[i] = engine::crypto::EncryptToBase64(SubmissionJson(i), kKey).bytes;
  std::atomic<int> next{0}, failed{0};
  auto start = Clock::now();
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      server::test::HttpClient client;
      for (int i = next++; i < submissions; i = next++) {
        auto r = client.Post(service.Url() + "/submitV2", bodies[i], {"Content-Type: text/plain"});
        if (r.status != 200) ++failed;
      }
    });
  }
  for (auto& w : workers) w.join();
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (failed) std::fprintf(stderr, "%d submissions failed\n", failed.load());
  std::string metrics = server::test::HttpClient().Get(service.Url() + "/metrics").body;
  // The leading newline ties the match to the start of a line, so comment lines naming the metric
  // don't match. The search text is 28 characters long, newline and space included; the substr
  // offset has to change with it.
  size_t at = metrics.find("\nredeem_store_commits_total ");
  commits = at == std::string::npos ? 0 : static_cast<uint64_t>(std::stod(metrics.substr(at + 28)));
  service.Stop();
  return submissions / seconds;
}

}  // namespace

int main(int argc, char** argv) {
  int submissions = argc > 1 ? std::atoi(argv[1]) : 5000;
  int threads = argc > 2 ? std::atoi(argv[2]) : 16;
  // At least one round, so that ratios is never empty when the median is taken.
  int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  // Baseline and service in turn (A B A B ...), so that the machine's load hits both alike.
  std::vector<double> ratios;
  std::printf("%d submissions from %d connections, durable SQLite (WAL, synchronous=FULL)\n", submissions, threads);
  for (int round = 0; round < rounds; ++round) {
    // mkdtemp overwrites the X's in place, so it needs a writable array, and a fresh one each
    // round.
    char tmpl[] = "/tmp/redeem-bench-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    // The service first: the baseline then commits as many submissions per transaction as it did.
    uint64_t commits = 0;
    double service = Service(dir + "/service.db", submissions, threads, commits);
    // Adding half of commits before dividing rounds to the nearest: 5000 submissions in 900
    // commits give 5450 / 900 = 6. The lower bound of 1 matters, since with 0 the fetch_add in
    // RawSqlite would never advance and its loop would not end.
    int perCommit = commits ? std::max(1, static_cast<int>((submissions + commits / 2) / commits)) : 1;
    double raw = RawSqlite(dir + "/raw.db", submissions, threads, perCommit);
    std::filesystem::remove_all(dir);
    ratios.push_back(service / raw);
    std::printf("  round %d: redeem-server /submitV2 %8.0f submissions/s (%d per commit), raw SQLite %8.0f "
                "submissions/s (baseline, the same per commit), ratio %.2f\n",
                round + 1, service, perCommit, raw, service / raw);
  }
  std::sort(ratios.begin(), ratios.end());
  // The middle of three; with an even number of rounds, the upper of the two middle values.
  double median = ratios[ratios.size() / 2];
  std::printf("  median ratio service / raw: %.2f (goal >= 0.80)\n", median);
  return median >= 0.8 ? 0 : 1;
}
