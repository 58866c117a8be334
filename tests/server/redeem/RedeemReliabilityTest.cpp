// Reliability and security of the redeem service under hostile and faulty traffic. Each test
// prints what it measured.

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include <openssl/evp.h>

#include "engine/crypto/Base64.h"
#include "server/common/Database.h"
#include "server/redeem/SubmissionStore.h"
#include "tests/server/redeem/RawSocket.h"
#include "tests/server/redeem/RedeemTestSupport.h"
#include "tests/server/support/PgCluster.h"

namespace server::redeem::test {
namespace {

using nlohmann::json;
using server::test::HttpClient;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

int64_t SettingOr(const char* name, int64_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoll(v) : fallback;
}

std::string Sha256Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
  std::string hex;
  char two[3];
  for (unsigned i = 0; i < length; ++i) {
    std::snprintf(two, sizeof two, "%02x", digest[i]);
    hex += two;
  }
  return hex;
}

void RunThreads(int count, const std::function<void(int)>& body) {
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i) threads.emplace_back(body, i);
  for (auto& t : threads) t.join();
}

// ---------------------------------------------------------------------------------------------
// 1,000 malformed or hostile requests: each is answered 4xx or cut off, nothing is stored.

TEST(RedeemReliability, HostileRequestsAreRefusedAndStoreNothing) {
  TempDir dir;
  std::string dbUrl = "sqlite:" + (dir / "r.db");
  RedeemServer server(dbUrl, {"--read-timeout", "2", "--max-connections-per-address", "256"});
  const int port = PortOf(server.Url());
  std::string valid = Submission().Json();
  std::string cipher = *engine::crypto::Base64Decode(Encrypt(valid));

  enum Kind { kBadBase64, kBadLength, kBadPadding, kWrongKey, kNotJson, kWrongType, kMissingKey, kOversized,
              kTruncated, kSlow, kWrongMethod, kUnknownPath, kHugeHeader, kKinds };
  const char* names[] = {"bad base64", "bad length", "bad padding", "wrong key", "not json", "wrong type",
                         "missing key", "oversized", "truncated", "slow sender", "wrong method", "unknown path",
                         "huge header"};
  std::mutex mutex;
  std::map<std::string, std::map<int, int>> outcomes;  // kind -> status (0: cut off) -> count
  std::atomic<int> bad{0};
  auto start = Clock::now();
  constexpr int kRequests = 1000;
  constexpr int kThreads = 16;
  RunThreads(kThreads, [&](int t) {
    std::mt19937 random(static_cast<unsigned>(t));
    HttpClient client;
    for (int i = t; i < kRequests; i += kThreads) {
      Kind kind = static_cast<Kind>(i % kKinds);
      std::string path = random() % 2 ? "/submitV2" : "/mulitConfigV2";
      int status = 0;
      auto post = [&](const std::string& body) {
        auto r = client.Post(server.Url(path), body, {"Content-Type: text/plain"});
        return static_cast<int>(r.status);
      };
      switch (kind) {
        case kBadBase64: status = post("%%%" + std::to_string(random())); break;
        case kBadLength: status = post(engine::crypto::Base64Encode(cipher.substr(0, 1 + random() % 15))); break;
        case kBadPadding: {
          std::string c = cipher;
          c[c.size() - 1 - random() % 16] ^= static_cast<char>(1 + random() % 255);
          // A flipped byte can still leave valid padding (then the JSON check refuses it).
          status = post(engine::crypto::Base64Encode(c));
          break;
        }
        case kWrongKey: status = post(Encrypt(valid, "WrongKey-" + std::to_string(1000000 + random() % 9000000))); break;
        case kNotJson: status = post(Encrypt("{\"gameId\": " + std::to_string(random()))); break;
        case kWrongType: {
          json j = json::parse(valid);
          j["cashInfo"]["amount"] = "lots";
          j["channel"] = 5;
          j["gameId"] = json::array();
          status = post(Encrypt(j.dump()));
          break;
        }
        case kMissingKey: status = post(Encrypt(R"({"deviceId": "d"})")); break;
        case kOversized: status = post(std::string(64 * 1024 + 1 + random() % 4096, 'Q')); break;
        case kTruncated: {
          RawSocket s(port);
          std::string body = Encrypt(valid);
          s.Send(PostText(path, body.substr(0, body.size() / 2), body.size()));
          s.ShutdownWrite();
          status = s.ReadStatus(5000);
          break;
        }
        case kSlow: {
          if (i % 5 != kSlow % 5) {  // a few slow senders are enough to show the timeout
            status = post("x");
            break;
          }
          RawSocket s(port);
          std::string request = PostText(path, Encrypt(valid), Encrypt(valid).size());
          s.Send(request.substr(0, 10));
          status = s.ReadStatus(6000);  // nothing more is sent: the read timeout closes it
          break;
        }
        case kWrongMethod: {
          auto r = client.Request(random() % 2 ? "GET" : "PUT", server.Url(path), "x");
          status = static_cast<int>(r.status);
          break;
        }
        case kUnknownPath: {
          auto r = client.Post(server.Url("/submitV2/../admin?x=" + std::to_string(random())), Encrypt(valid));
          status = static_cast<int>(r.status);
          break;
        }
        case kHugeHeader: {
          RawSocket s(port);
          std::string request = "POST " + path + " HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(80 * 1024, 'h') +
                                "\r\nContent-Length: 1\r\n\r\nx";
          s.Send(request);
          status = s.ReadStatus(5000);
          break;
        }
        case kKinds: break;
      }
      if (status != 0 && (status < 400 || status >= 500)) ++bad;
      std::lock_guard lock(mutex);
      outcomes[names[kind]][status]++;
    }
  });
  double elapsed = SecondsSince(start);
  std::printf("hostile requests: %d in %.2f s\n", kRequests, elapsed);
  for (const auto& [kind, statuses] : outcomes) {
    std::printf("  %-13s", kind.c_str());
    for (const auto& [status, n] : statuses) std::printf("  %s %d", status ? std::to_string(status).c_str() : "cut-off", n);
    std::printf("\n");
  }
  EXPECT_EQ(bad.load(), 0);
  HttpClient client;
  EXPECT_EQ(client.Get(server.Url("/livez")).status, 200);
  EXPECT_EQ(client.Get(server.Url("/readyz")).status, 200);
  EXPECT_EQ(SubmissionStore(dbUrl, 1).Count(), 0);
  // Still serving ordinary requests.
  WireAnswer ok = PostJson(client, server.Url("/submitV2"), json::parse(valid));
  EXPECT_EQ((*ok.json)["isSuccess"], true);
}

// ---------------------------------------------------------------------------------------------
// Submissions under faults: answers dropped, requests resent, concurrent copies on two
// instances, instances killed mid-request and restarted.

struct FaultRun {
  int submissions = 0;
  std::atomic<int> sends{0}, dropped{0}, transportErrors{0}, concurrentCopies{0}, kills{0};
};

// Instances on one database; one of them is killed and restarted now and then.
class Fleet {
 public:
  Fleet(const std::string& dbUrl, int instances) {
    for (int i = 0; i < instances; ++i) {
      _servers.push_back(std::make_unique<RedeemServer>(dbUrl, std::vector<std::string>{
                                                                   "--max-connections-per-address", "512",
                                                                   "--threads", "8", "--drain-seconds", "1"}));
      _urls.push_back(_servers.back()->Url());
    }
  }
  std::string Url(size_t i) {
    std::lock_guard lock(_mutex);
    return _urls[i % _urls.size()];
  }
  size_t Size() const { return _servers.size(); }
  void KillAndRestart(size_t i) {
    RedeemServer& s = *_servers[i % _servers.size()];
    s.Process().Kill();
    s.Start();
    std::lock_guard lock(_mutex);
    _urls[i % _urls.size()] = s.Url();
  }

 private:
  std::mutex _mutex;
  std::vector<std::unique_ptr<RedeemServer>> _servers;
  std::vector<std::string> _urls;
};

// SQLite runs one instance (its writers take turns on one file anyway); PostgreSQL runs two, so
// that concurrent copies meet on different instances.
void RunFaultySubmissions(const std::string& dbUrl, int instances, const char* label) {
  FaultRun run;
  run.submissions = static_cast<int>(SettingOr("REDEEM_FAULT_SUBMISSIONS", 10000));
  Fleet fleet(dbUrl, instances);

  // Every body is built up front; index i is submission i.
  std::vector<std::string> plain(run.submissions), bodies(run.submissions);
  for (int i = 0; i < run.submissions; ++i) {
    Submission s;
    s.deviceId = "device-" + std::to_string(i);
    s.achievementNonce = std::to_string(i);
    if (i % 10 == 3) s.email = "no-at-sign";  // some are declined, which must not repeat either
    if (i % 97 == 5) s.deviceId = "device-shared";  // pending clashes between distinct requests
    plain[i] = s.Json();
    bodies[i] = Encrypt(plain[i]);
  }
  std::vector<std::string> answers(run.submissions);
  std::vector<int> answerCount(run.submissions, 0);
  std::mutex answersMutex;
  std::atomic<bool> inconsistent{false};
  auto record = [&](int i, const std::string& answer) {
    std::lock_guard lock(answersMutex);
    if (answers[i].empty()) answers[i] = answer;
    if (answers[i] != answer) inconsistent = true;
    ++answerCount[i];
  };

  // Sends until an answer arrives; a dead instance is retried on the other one.
  auto deliver = [&](HttpClient& client, int i, size_t instance) {
    for (int attempt = 0; attempt < 400; ++attempt) {
      ++run.sends;
      auto r = client.Request("POST", fleet.Url(instance + attempt) + "/submitV2", bodies[i],
                              {"Content-Type: text/plain"}, 10);
      if (r.status == 200) {
        auto decrypted = Decrypt(r.body);
        if (!decrypted) inconsistent = true;
        record(i, decrypted.value_or(""));
        return true;
      }
      ++run.transportErrors;
      std::this_thread::sleep_for(std::chrono::milliseconds(attempt < 5 ? 1 : 20));
    }
    return false;
  };

  std::atomic<bool> stopKiller{false};
  std::thread killer([&] {
    std::mt19937 random(7);
    while (!stopKiller) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1000 + random() % 800));
      if (stopKiller) break;
      fleet.KillAndRestart(random() % 2);
      ++run.kills;
    }
  });

  auto start = Clock::now();
  std::atomic<int> next{0};
  std::atomic<int> undelivered{0};
  constexpr int kWorkers = 48;
  RunThreads(kWorkers, [&](int w) {
    std::mt19937 random(static_cast<unsigned>(100 + w));
    HttpClient client;
    for (int i = next++; i < run.submissions; i = next++) {
      int fault = static_cast<int>(random() % 10);
      if (fault == 0) {
        // The answer is lost: the request goes out whole and the connection is dropped.
        RawSocket s(PortOf(fleet.Url(random())));
        s.Send(PostText("/submitV2", bodies[i], bodies[i].size()));
        ++run.dropped;
      } else if (fault == 1) {
        // Copies at the same moment (on both instances when there are two).
        ++run.concurrentCopies;
        std::thread copy([&, i] {
          HttpClient other;
          if (!deliver(other, i, 1)) ++undelivered;
        });
        if (!deliver(client, i, 0)) ++undelivered;
        copy.join();
        continue;
      }
      if (!deliver(client, i, random())) {
        ++undelivered;
        continue;
      }
      // The client did not see the answer (as far as it knows) and sends it again.
      int resends = fault < 5 ? static_cast<int>(1 + random() % 4) : 0;
      for (int k = 0; k < resends; ++k) deliver(client, i, random());
    }
  });
  double elapsed = SecondsSince(start);
  stopKiller = true;
  killer.join();

  auto db = Database::Open(dbUrl);
  auto total = db->Query("SELECT COUNT(*) FROM submissions");
  auto repeated = db->Query("SELECT request_digest, COUNT(*) FROM submissions GROUP BY request_digest HAVING COUNT(*) > 1");
  std::map<std::string, int> rowsByDigest;
  for (const auto& row : db->Query("SELECT request_digest, review_id, status FROM submissions")) {
    rowsByDigest[*row[0]]++;
  }
  int accepted = 0, declined = 0, missing = 0;
  for (int i = 0; i < run.submissions; ++i) {
    if (answers[i].empty()) continue;
    json a = json::parse(answers[i], nullptr, false);
    bool ok = a.is_object() && a.value("isSuccess", false);
    (ok ? accepted : declined)++;
    if (rowsByDigest[Sha256Hex(plain[i])] != 1) ++missing;
    if (ok) {
      auto rows = db->Query("SELECT COUNT(*) FROM submissions WHERE review_id = ? AND status = 'pending'",
                            {a["data"]["reviewId"].get<std::string>()});
      if (*rows[0][0] != "1") ++missing;
    }
  }
  std::printf("%s: %d submissions in %.1f s (%.0f/s): %d sends, %d answers dropped, %d concurrent pairs, "
              "%d kills, %d failed sends; %d accepted, %d declined, %s rows\n",
              label, run.submissions, elapsed, run.submissions / elapsed, run.sends.load(), run.dropped.load(),
              run.concurrentCopies.load(), run.kills.load(), run.transportErrors.load(), accepted, declined,
              total[0][0]->c_str());
  EXPECT_EQ(undelivered.load(), 0);
  EXPECT_FALSE(inconsistent.load()) << "a resent request got a different answer";
  EXPECT_TRUE(repeated.empty()) << repeated.size() << " requests recorded more than once";
  EXPECT_EQ(missing, 0) << "answered submissions not recorded exactly once";
  EXPECT_EQ(std::stoll(*total[0][0]), run.submissions);
  EXPECT_GT(run.kills.load(), 0);
}

TEST(RedeemReliability, FaultySubmissionsAreRecordedOnceOnSqlite) {
  TempDir dir;
  RunFaultySubmissions("sqlite:" + (dir / "r.db"), 1, "sqlite");
}

TEST(RedeemReliability, FaultySubmissionsAreRecordedOnceOnPostgres) {
  RunFaultySubmissions(server::test::PgCluster::Shared().CreateDatabase(), 2, "postgresql, two instances");
}

// ---------------------------------------------------------------------------------------------
// SIGTERM under load: requests in flight are answered, and every answered one is recorded.

TEST(RedeemReliability, SigtermAnswersWhatIsInFlight) {
  TempDir dir;
  std::string dbUrl = "sqlite:" + (dir / "r.db");
  RedeemServer server(dbUrl, {"--max-connections-per-address", "256"});
  std::atomic<int> next{0}, answered{0}, refused{0}, cut{0};
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::vector<std::string> acceptedPlain;
  std::thread load([&] {
    RunThreads(16, [&](int) {
      HttpClient client;
      while (!stop) {
        Submission s;
        s.deviceId = "device-" + std::to_string(next++);
        std::string plain = s.Json();
        auto r = client.Request("POST", server.Url("/submitV2"), Encrypt(plain), {"Content-Type: text/plain"}, 10);
        if (r.status == 200) {
          ++answered;
          std::lock_guard lock(mutex);
          acceptedPlain.push_back(plain);
        } else if (r.status == 503) {
          ++refused;
        } else {
          ++cut;
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
      }
    });
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  int exitCode = server.Process().Stop(SIGTERM);
  stop = true;
  load.join();
  auto db = Database::Open(dbUrl);
  int64_t rows = std::stoll(*db->Query("SELECT COUNT(*) FROM submissions")[0][0]);
  int missing = 0;
  for (const std::string& plain : acceptedPlain) {
    if (*db->Query("SELECT COUNT(*) FROM submissions WHERE request_digest = ?", {Sha256Hex(plain)})[0][0] != "1") {
      ++missing;
    }
  }
  std::printf("SIGTERM under load: exit %d; %d answered, %d refused with 503, %d without answer; %lld rows\n",
              exitCode, answered.load(), refused.load(), cut.load(), static_cast<long long>(rows));
  EXPECT_EQ(exitCode, 0);
  EXPECT_GT(answered.load(), 0);
  EXPECT_EQ(missing, 0);
  EXPECT_LE(rows, answered.load() + cut.load());
}

// ---------------------------------------------------------------------------------------------
// 500 slow connections: closed by the read timeout while ordinary requests keep being answered.

TEST(RedeemReliability, SlowConnectionsAreClosedWhileOthersAreServed) {
  TempDir dir;
  constexpr int kSlow = 500;
  constexpr int kTimeoutSeconds = 2;
  RedeemServer server("sqlite:" + (dir / "r.db"),
                      {"--read-timeout", std::to_string(kTimeoutSeconds), "--max-connections", "1024",
                       "--max-connections-per-address", "1024"});
  const int port = PortOf(server.Url());
  std::string request = PostText("/submitV2", Encrypt(Submission().Json()), Encrypt(Submission().Json()).size());

  std::vector<std::unique_ptr<RawSocket>> sockets;
  for (int i = 0; i < kSlow; ++i) {
    sockets.push_back(std::make_unique<RawSocket>(port));
    ASSERT_TRUE(sockets.back()->Open());
    sockets.back()->Send(request.substr(0, 1));
  }
  auto start = Clock::now();

  // Ordinary traffic meanwhile.
  std::atomic<bool> stop{false};
  std::atomic<int> served{0}, failed{0};
  std::atomic<double> worst{0};
  std::thread ordinary([&] {
    HttpClient client;
    while (!stop) {
      auto t = Clock::now();
      auto r = client.Get(server.Url("/timestamp"));
      double s = SecondsSince(t);
      (r.status == 200 ? served : failed)++;
      if (s > worst) worst = s;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });

  // Each slow connection sends one more byte every 3 s (longer than the timeout) until closed.
  std::vector<double> closedAfter(kSlow, -1);
  int open = kSlow;
  size_t sent = 1;
  while (open > 0 && SecondsSince(start) < 15) {
    auto roundStart = Clock::now();
    for (int i = 0; i < kSlow; ++i) {
      if (closedAfter[i] >= 0) continue;
      if (sockets[i]->PeerClosed(0)) {
        closedAfter[i] = SecondsSince(start);
        --open;
      }
    }
    if (SecondsSince(roundStart) < 0.05) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (SecondsSince(start) > 3.0 * static_cast<double>(sent)) {
      for (int i = 0; i < kSlow; ++i) {
        if (closedAfter[i] < 0) sockets[i]->Send(request.substr(sent, 1));
      }
      ++sent;
    }
  }
  stop = true;
  ordinary.join();
  double last = 0;
  for (double c : closedAfter) last = std::max(last, c);
  std::printf("slow connections: %d of %d closed, last after %.2f s (read timeout %d s); ordinary requests: "
              "%d answered, %d failed, slowest %.3f s\n",
              kSlow - open, kSlow, last, kTimeoutSeconds, served.load(), failed.load(), worst.load());
  EXPECT_EQ(open, 0);
  EXPECT_LT(last, 10.0);
  EXPECT_GT(served.load(), 20);
  EXPECT_EQ(failed.load(), 0);
  EXPECT_LT(worst.load(), 2.0);
}

// A body trickled faster than the idle timeout is cut off once it is not in within the timeout.
TEST(RedeemReliability, TrickledBodiesAreCutOff) {
  TempDir dir;
  constexpr int kTricklers = 50;
  RedeemServer server("sqlite:" + (dir / "r.db"), {"--read-timeout", "2", "--max-connections-per-address", "256"});
  std::string body = Encrypt(Submission().Json());
  std::string head = PostText("/submitV2", "", body.size());
  std::vector<std::unique_ptr<RawSocket>> sockets;
  for (int i = 0; i < kTricklers; ++i) {
    sockets.push_back(std::make_unique<RawSocket>(PortOf(server.Url())));
    sockets.back()->Send(head + body.substr(0, 1));
  }
  auto start = Clock::now();
  std::vector<double> closedAfter(kTricklers, -1);
  int open = kTricklers;
  for (size_t sent = 1; open > 0 && sent < body.size() && SecondsSince(start) < 10; ++sent) {
    // One byte per connection every half second: never idle for the timeout.
    auto tick = Clock::now();
    while (SecondsSince(tick) < 0.5) {
      for (int i = 0; i < kTricklers; ++i) {
        if (closedAfter[i] < 0 && sockets[i]->PeerClosed(0)) {
          closedAfter[i] = SecondsSince(start);
          --open;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (int i = 0; i < kTricklers; ++i) {
      if (closedAfter[i] < 0) sockets[i]->Send(body.substr(sent, 1));
    }
  }
  double last = *std::max_element(closedAfter.begin(), closedAfter.end());
  std::printf("trickled bodies: %d of %d cut off, last after %.2f s (read timeout 2 s)\n", kTricklers - open,
              kTricklers, last);
  EXPECT_EQ(open, 0);
  EXPECT_LT(last, 5.0);
  EXPECT_EQ(SubmissionStore("sqlite:" + (dir / "r.db"), 1).Count(), 0);
}

}  // namespace
}  // namespace server::redeem::test
