#pragma once
// What the fault tests need to know of each service: how to start it on a database, one
// durable write it answers 200 only once committed, and how many rows such writes left.

#include <stdlib.h>
#include <string>
#include <vector>

#include "server/common/Database.h"
#include "tests/server/logs/Uploads.h"
#include "tests/server/redeem/RedeemTestSupport.h"
#include "tests/server/support/HttpClient.h"

namespace server::test {

struct ServiceTarget {
  enum Kind { Logs, Redeem } kind;
  const char* name;

  std::string Executable() const { return kind == Logs ? LOG_SERVER_EXE : REDEEM_SERVER_EXE; }
  std::vector<std::string> Args(const std::string& db, const std::string& listen = "127.0.0.1:0") const {
    if (kind == Redeem) setenv("REDEEM_AES_KEY", server::redeem::test::kTestKey, 1);
    std::vector<std::string> args{"--listen", listen, "--db", db};
    if (kind == Redeem) {
      args.insert(args.end(), {"--rules", server::redeem::test::ShippedRules()});
    }
    return args;
  }
  // Write number `n` (each distinct); returns the HTTP status.
  long Write(HttpClient& client, const std::string& base, int n) const {
    if (kind == Logs) {
      std::string body = server::logs::test::Batch("device", "session", n, 1);
      return client.Post(base + server::logs::test::kTrack, body, server::logs::test::Headers(body)).status;
    }
    server::redeem::test::Submission s;
    s.achievementNonce = std::to_string(n);
    s.itemName = "item " + std::to_string(n);
    return client
        .Post(base + "/submitV2", server::redeem::test::Encrypt(s.Json()), {"Content-Type: text/plain"})
        .status;
  }
  // A write of about `bytes` bytes (logs only).
  long WriteLarge(HttpClient& client, const std::string& base, int n, size_t bytes) const {
    nlohmann::json record = {{"ev", "big"},
                             {"deviceId", "d"},
                             {"sessionId", "s"},
                             {"logIndex", std::to_string(n)},
                             {"pad", std::string(bytes, 'x')}};
    std::string body = nlohmann::json{{"__logs__", {record}}}.dump();
    return client.Post(base + server::logs::test::kTrack, body, server::logs::test::Headers(body)).status;
  }
  int64_t Rows(const std::string& db) const {
    auto conn = Database::Open(db, Database::OpenMode::MustExist);
    auto rows =
        conn->Query(kind == Logs ? "SELECT COUNT(*) FROM log_records" : "SELECT COUNT(*) FROM submissions");
    return std::stoll(*rows[0][0]);
  }
};

inline const ServiceTarget kLogServer{ServiceTarget::Logs, "log_server"};
inline const ServiceTarget kRedeemServer{ServiceTarget::Redeem, "redeem_server"};

}  // namespace server::test
