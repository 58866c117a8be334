// The real log-server executable on port 0, driven with a real HTTP client.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "server/logs/LogStore.h"
#include "tests/server/logs/Uploads.h"
#include "tests/server/support/HttpClient.h"
#include "tests/server/support/PgCluster.h"
#include "tests/server/support/ServiceProcess.h"
#include "tests/server/support/Subprocess.h"

namespace server::logs {
namespace {

using server::test::CommandResult;
using server::test::HttpClient;
using server::test::RunCommand;
using server::test::ServiceProcess;
using namespace server::logs::test;

// Gives each test its own temporary directory and a SQLite file in it. The server and the query
// command are started with the same database setting, so a test can upload through one and read
// back through the other.
class LogServerProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/logserver-e2e-XXXXXX";
    // mkdtemp() replaces the X's in place, which is why the template is a writable array and not a
    // string literal.
    dir = mkdtemp(tmpl);
    db = "sqlite:" + dir + "/logs.db";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Port 0 lets the system pick a free port, so tests do not collide; the actual address comes
  // from Url(). Extra flags go after the defaults.
  std::unique_ptr<ServiceProcess> Start(std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--listen", "127.0.0.1:0", "--db", db};
    args.insert(args.end(), extra.begin(), extra.end());
    return std::make_unique<ServiceProcess>(LOG_SERVER_EXE, args);
  }
  CommandResult Query(std::vector<std::string> extra) {
    std::vector<std::string> argv{LOG_SERVER_EXE, "query", "--db", db};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return RunCommand(argv);
  }
  // Parses one JSON value per line. Text after the last newline is ignored, so a line that was not
  // terminated would show up as a missing record.
  static std::vector<nlohmann::json> Lines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    size_t start = 0, end;
    while ((end = out.find('\n', start)) != std::string::npos) {
      lines.push_back(nlohmann::json::parse(out.substr(start, end - start)));
      start = end + 1;
    }
    return lines;
  }

  std::string dir, db;
};

TEST_F(LogServerProcess, ServesUploadsAndTheQueryCommandFiltersThem) {
  auto server = Start();
  HttpClient client;
  EXPECT_EQ(client.Get(server->Url() + "/livez").status, 200);
  EXPECT_EQ(client.Get(server->Url() + "/readyz").status, 200);
  std::string first = Batch("d", "s", 0, 3, "heartbeat"), second = Batch("d", "s", 3, 2, "ad_show");
  ASSERT_EQ(client.Post(server->Url() + kTrack, first, Headers(first)).status, 200);
  auto all = Lines(Query({}).output);
  ASSERT_EQ(all.size(), 3u);
  // Kept as the text the command printed, to be passed back to --since below.
  std::string firstTime = all[0]["receivedAt"];
  ASSERT_EQ(client.Post(server->Url() + kTrack, second, Headers(second)).status, 200);
  // 3 records from the first batch and 2 from the second make 5.
  EXPECT_NE(client.Get(server->Url() + "/metrics").body.find("log_records_stored_total 5"), std::string::npos);
  EXPECT_EQ(server->Stop(SIGTERM), 0);

  // Queried again after the server has exited, so the records must come from the database file and
  // not from the running process.
  all = Lines(Query({}).output);
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0]["record"]["ev"], "heartbeat");
  EXPECT_EQ(all[0]["record"]["logIndex"], "0");
  EXPECT_EQ(all[4]["record"]["ev"], "ad_show");
  struct Case {
    std::vector<std::string> flags;
    size_t lines;
  } cases[] = {
      {{"--event", "ad_show"}, 2},
      {{"--event", "heartbeat", "--limit", "2"}, 2},
      {{"--since", firstTime}, 5},
      {{"--since", "0"}, 5},
      {{"--since", "4102444800"}, 0},            // 2100 in Unix seconds
      {{"--since", "2100-01-01T00:00:00Z"}, 0},
      {{"--event", "nope"}, 0},
  };
  // Passing the first record's own time still returns all 5, so --since includes its bound. A
  // limit of 2 cuts the 3 heartbeats to 2.
  for (const Case& c : cases) {
    CommandResult r = Query(c.flags);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Lines(r.output).size(), c.lines) << c.flags[0] << " " << c.flags[1];
  }
  CommandResult bad = Query({"--since", "last tuesday"});
  // A flag that cannot be parsed exits with 2, and the message has to name the flag.
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.output.find("--since"), std::string::npos);
}

TEST_F(LogServerProcess, StoresInPostgreSQL) {
  // Replaces the SQLite setting before Start(), so both the server and Query() use the PostgreSQL
  // database.
  db = server::test::PgCluster::Shared().CreateDatabase();
  auto server = Start();
  HttpClient client;
  std::string batch = Batch("d", "s", 0, 50, "ad_click");
  ASSERT_EQ(client.Post(server->Url() + kTrack, batch, Headers(batch)).status, 200);
  // The same 50 records again: the answer is still 200, but the query below must find 50 and not
  // 100.
  ASSERT_EQ(client.Post(server->Url() + kTrack, batch, Headers(batch)).status, 200);
  EXPECT_EQ(client.Get(server->Url() + "/readyz").status, 200);
  EXPECT_EQ(server->Stop(), 0);
  auto lines = Lines(Query({"--event", "ad_click"}).output);
  ASSERT_EQ(lines.size(), 50u);
  // Index 49 comes last, so rows are returned in the order uploaded and not sorted as text, where
  // "9" would be last.
  EXPECT_EQ(lines[49]["record"]["logIndex"], "49");
}

TEST_F(LogServerProcess, TellsSystemdWhenReadyAndWhenStopping) {
  std::string path = dir + "/notify.sock";
  // A datagram socket keeps message borders, so each recv() returns exactly one notification. It
  // is bound before the server starts, so that the first message has somewhere to go.
  int sock = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // Set only around Start(), so this server inherits it and processes started later do not.
  setenv("NOTIFY_SOCKET", path.c_str(), 1);
  auto server = Start();
  unsetenv("NOTIFY_SOCKET");
  auto next = [&] {
    pollfd p{sock, POLLIN, 0};
    // After 10 seconds without a message this returns a marker text, so the comparison fails
    // readably instead of the test hanging.
    if (poll(&p, 1, 10000) <= 0) return std::string("(nothing)");
    char buf[256];
    ssize_t n = recv(sock, buf, sizeof buf, 0);
    return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
  };
  EXPECT_EQ(next(), "READY=1");
  ::kill(server->Pid(), SIGTERM);
  // The signal was sent directly and not through Stop(), so the message can be read before the
  // test collects the exit status.
  EXPECT_EQ(next(), "STOPPING=1");
  EXPECT_EQ(server->Stop(), 0);
  close(sock);
}

TEST_F(LogServerProcess, RejectsBadSettingsWithAClearMessage) {
  // The malformed address is caught as a bad setting and exits with 2, while the unknown database
  // scheme further down exits with 1.
  CommandResult r = RunCommand({LOG_SERVER_EXE, "--listen", "nowhere", "--db", db});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("setting 'listen': expected HOST:PORT"), std::string::npos) << r.output;
  r = RunCommand({LOG_SERVER_EXE, "--listen", "127.0.0.1:0", "--db", "mysql://x"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("expected sqlite:PATH or postgresql://"), std::string::npos) << r.output;
}

// Clients post 100-record batches as fast as they are answered until the service goes;
// afterwards every batch answered 200 must be stored whole and nothing stored twice.
struct Uploaders {
  // One request as the client saw it. The first record index together with the device identifies
  // the batch in the database.
  struct Outcome {
    std::string device;
    int first;
    long status;
  };
  std::vector<std::thread> threads;
  std::mutex mutex;
  // Guarded by the mutex while the uploaders run. Tests read it without the lock, which is fine
  // only after Join().
  std::vector<Outcome> outcomes;
  std::atomic<int> accepted{0};
  std::atomic<bool> stop{false};

  // Starts the clients and returns at once. The url is captured by copy because the threads
  // outlive this call; they also use this object, so Join() must be called before it is destroyed.
  void Run(const std::string& url, int clients, int maxBatchesEach) {
    for (int t = 0; t < clients; ++t) {
      threads.emplace_back([this, url, t, maxBatchesEach] {
        HttpClient client;
        std::string device = "device-" + std::to_string(t);
        for (int b = 0; b < maxBatchesEach && !stop; ++b) {
          // Batch b holds 100 records starting at index b * 100, so batch 3 starts at 300 and no
          // two batches of a device overlap.
          std::string body = Batch(device, "session", b * 100, 100);
          long status = client.Post(url + kTrack, body, Headers(body)).status;
          {
            std::lock_guard lock(mutex);
            outcomes.push_back({device, b * 100, status});
          }
          if (status == 200) ++accepted;
          // A 429 is not retried: the client goes on to its next batch, so the refused index range
          // should stay absent from the database.
          if (status != 200 && status != 429) break;  // the service is going away
        }
      });
    }
  }
  void Join() {
    for (auto& t : threads) t.join();
  }
  // Polls every 10 ms for up to about 30 seconds, and returns either way.
  void WaitForAccepted(int n) {
    for (int i = 0; i < 3000 && accepted < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
};

// Compares what clients were told with what is in the database. Call it after Join() and with the
// server stopped or killed, so that neither side is still changing.
void ExpectAnsweredBatchesStoredOnce(const std::string& db, const std::vector<Uploaders::Outcome>& outcomes) {
  LogStore store(db);
  std::map<std::pair<std::string, int>, int> perBatch;  // (device, first index of batch) -> records
  std::set<std::pair<std::string, std::string>> seen;
  size_t duplicates = 0;
  for (const DbRow& row : store.Db().Query("SELECT device_id, log_index FROM log_records")) {
    const std::string &device = *row[0], &index = *row[1];
    // The session is left out of the key because all uploaders use the same one; device and index
    // are enough to spot a record stored twice.
    if (!seen.insert({device, index}).second) ++duplicates;
    // Integer division rounds down to the start of the batch: index 250 gives 2, then 200.
    ++perBatch[{device, std::stoi(index) / 100 * 100}];
  }
  EXPECT_EQ(duplicates, 0u);
  size_t answered = 0;
  for (const auto& o : outcomes) {
    // Looks with count() first, so a batch without rows reads as 0 and adds no entry to the map.
    int stored = perBatch.count({o.device, o.first}) ? perBatch[{o.device, o.first}] : 0;
    if (o.status == 200) {
      ++answered;
      EXPECT_EQ(stored, 100) << o.device << " batch " << o.first << " was answered 200";
    } else {
      // Without a 200 the client cannot know the outcome: the connection may have broken before
      // the commit or after it. Both 0 and 100 are therefore fine, but 37 would mean a torn batch.
      EXPECT_TRUE(stored == 0 || stored == 100) << "a batch is stored whole or not at all";
      if (o.status == 429) {
        EXPECT_EQ(stored, 0) << "a batch answered 429 was stored";
      }
    }
  }
  // Guards against passing when no batch was accepted at all.
  EXPECT_GT(answered, 0u);
}

TEST_F(LogServerProcess, SigtermAnswersOrRefusesEveryBatchInFlight) {
  auto server = Start();
  Uploaders up;
  up.Run(server->Url(), 8, 400);
  // Waits for real traffic, so the signal arrives while clients still have most of their up to
  // 3200 batches to send.
  up.WaitForAccepted(40);
  EXPECT_EQ(server->Stop(SIGTERM), 0) << server->Stderr();
  up.Join();
  std::string log = server->Stderr();
  // Both messages must be there: the first shows that shutdown began, the second that it ran to
  // its end.
  EXPECT_NE(log.find("\"msg\":\"shutting down\""), std::string::npos);
  EXPECT_NE(log.find("\"msg\":\"stopped\""), std::string::npos);
  ExpectAnsweredBatchesStoredOnce(db, up.outcomes);
}

TEST_F(LogServerProcess, ACrashLosesNoBatchThatWasAnswered) {
  auto server = Start();
  Uploaders up;
  up.Run(server->Url(), 8, 400);
  up.WaitForAccepted(40);
  // Unlike Stop(), this gives no exit status to check; what matters is the state of the database
  // afterwards.
  server->Kill();
  up.Join();
  ExpectAnsweredBatchesStoredOnce(db, up.outcomes);
  // The service starts again on the same file and dedupes a resend of the last batches.
  auto again = Start();
  HttpClient client;
  // The first batch of the first client, with the same device, session and indexes. If it was
  // stored before the crash, the final check finds any second copy.
  std::string resend = Batch("device-0", "session", 0, 100);
  EXPECT_EQ(client.Post(again->Url() + kTrack, resend, Headers(resend)).status, 200);
  EXPECT_EQ(again->Stop(), 0);
  ExpectAnsweredBatchesStoredOnce(db, up.outcomes);
}

// Under AddressSanitizer freed memory sits in a quarantine of 256 MiB by default, which
// would hide what the server itself holds; a small one keeps memory figures meaningful.
std::unique_ptr<ServiceProcess> StartMeasured(const std::function<std::unique_ptr<ServiceProcess>()>& start) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string saved = asan ? asan : "";
  // The variable is inherited by the child, so it is set just for the start and then put back. An
  // existing "a=1" becomes "a=1:quarantine_size_mb=16"; with none set, there is no leading colon.
  setenv("ASAN_OPTIONS", (saved + (saved.empty() ? "" : ":") + "quarantine_size_mb=16").c_str(), 1);
  auto server = start();
  if (asan) {
    setenv("ASAN_OPTIONS", saved.c_str(), 1);
  } else {
    unsetenv("ASAN_OPTIONS");
  }
  return server;
}

TEST_F(LogServerProcess, ManyLargeBodiesAtOnceStayBounded) {
  auto server = StartMeasured([&] { return Start(); });
  // 9 MiB of padding in a single record, so a stored body adds exactly one row and stays below the
  // 10 MiB body limit.
  const std::string body = R"({"__logs__":[{"ev":"big","pad":")" + std::string(9 << 20, 'x') + R"("}]})";
  std::vector<std::thread> clients;
  std::mutex mutex;
  std::map<long, int> statuses;
  for (int c = 0; c < 8; ++c) {
    clients.emplace_back([&] {
      // Eight 9 MiB bodies through a sanitized server on a loaded 2-core machine can take
      // longer than the client's default 30 s.
      long status = HttpClient().Request("POST", server->Url() + kTrack, body, Headers(body), 180).status;
      std::lock_guard lock(mutex);
      ++statuses[status];
    });
  }
  long peakKb = 0;
  for (auto& t : clients) t.join();
  peakKb = server->PeakRssKb();
  EXPECT_EQ(server->Stop(), 0);
  std::printf("large bodies: 8 clients x 9 MiB at once, %d answered 200, %d answered 429, peak RSS %ld KiB\n",
              statuses[200], statuses[429], peakKb);
  for (const auto& [status, count] : statuses) {
    EXPECT_TRUE(status == 200 || status == 429) << count << " answers with status " << status;
  }
  EXPECT_GT(statuses[200], 0);
  LogStore store(db);
  // One row per 200 answer: bodies refused with 429 must leave nothing behind.
  EXPECT_EQ(store.Db().Query("SELECT COUNT(*) FROM log_records WHERE ev = 'big'")[0][0], std::to_string(statuses[200]));
  // Bodies admitted at once are capped at 64 MiB, and large ones are parsed one at a time.
  EXPECT_LT(peakKb, 512 * 1024);
}

TEST_F(LogServerProcess, AFloodStaysBoundedAnswers429AndKeepsEveryAcceptedBatch) {
  // A queue of one batch makes refusals easy to provoke, with 8 server threads serving 32 clients.
  auto server = StartMeasured([&] { return Start({"--queue-batches", "1", "--threads", "8"}); });
  Uploaders up;
  const int clients = 32;
  up.Run(server->Url(), clients, 1000);
  auto start = std::chrono::steady_clock::now();
  long peakKb = 0;
  // The flood is limited by time: 3 seconds, with memory sampled every 50 ms. The limit of 1000
  // batches per client is an upper bound.
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
    peakKb = std::max(peakKb, server->PeakRssKb());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  up.stop = true;
  up.Join();
  // One more reading covers growth since the last sample, while clients finished their requests.
  peakKb = std::max(peakKb, server->PeakRssKb());
  EXPECT_EQ(server->Stop(), 0);

  std::map<long, int> statuses;
  for (const auto& o : up.outcomes) ++statuses[o.status];
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("flood: %d connections, %.1f s, %d batches answered 200 (%d records), %d answered 429, "
              "server peak RSS %ld KiB\n",
              clients, seconds, statuses[200], statuses[200] * 100, statuses[429], peakKb);
  // Any other status, such as one from a dropped connection, fails here: under load the server may
  // refuse but not break.
  for (const auto& [status, count] : statuses) {
    EXPECT_TRUE(status == 200 || status == 429) << count << " answers with status " << status;
  }
  EXPECT_GT(statuses[429], 0) << "a queue of one batch should overflow under 32 connections";
  // 32 bodies of ~30 KB in flight plus one queued batch: far below this even with sanitizers.
  EXPECT_LT(peakKb, 256 * 1024);
  ExpectAnsweredBatchesStoredOnce(db, up.outcomes);
}

}  // namespace
}  // namespace server::logs
