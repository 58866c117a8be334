#pragma once
// The real redeem and log services of an end-to-end test, each a child process on a free
// loopback port with its database in a temporary folder of its own (removed with the object),
// and what they recorded read back the way the operator reads it.
//
//   e2e::Services services(aesKey);
//   services.StartLogs();
//   services.StartRedeem({.rules = e2e::ShippedRules() / "closed"});
//   ... the client talks to services.Redeem().Url() ...
//   EXPECT_EQ(services.SubmissionRows().size(), 1u);
//
// A service started again keeps its database, so a test can stop one mid-run, bring it back
// (on the same port) or move the redeem service's clock.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/redeem/SubmissionStore.h"
#include "tests/server/support/ServiceProcess.h"

namespace e2e {

// The rules folder the service ships with.
std::filesystem::path ShippedRules();

struct RedeemOptions {
  std::filesystem::path rules = ShippedRules();
  std::string db;                      // empty: "sqlite:" in the services' folder
  int64_t timeShiftSeconds = 0;        // what "/timestamp" reports is moved by this much
  std::string listen = "127.0.0.1:0";  // an earlier run's address brings it back where clients send
};

class Services {
 public:
  // `aesKey` is the key the redeem service decrypts with (the client must send with it); the
  // log service needs none.
  explicit Services(std::string aesKey = "");
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  const std::filesystem::path& Dir() const { return _dir; }

  // Starts the log service (a running one is stopped first); `listen` can name the port of an
  // earlier run to come back where the client already sends.
  server::test::ServiceProcess& StartLogs(const std::string& listen = "127.0.0.1:0");
  // Starts the redeem service (a running one is stopped first).
  server::test::ServiceProcess& StartRedeem(RedeemOptions options = {});
  // Starts the redeem service again on its database and rules with "/timestamp" moved by
  // `seconds` from now (started fresh when none ran yet).
  server::test::ServiceProcess& MoveRedeemClock(int64_t seconds);

  // Stopping mid-test: SIGTERM, then the exit code (see ServiceProcess::Stop). The process
  // object stays, so its URL still names the port that now refuses.
  int StopLogs() { return Logs().Stop(); }
  int StopRedeem() { return Redeem().Stop(); }

  // The last process started; throws std::logic_error before the first start.
  server::test::ServiceProcess& Logs() const;
  server::test::ServiceProcess& Redeem() const;
  // Where the ads SDK posts its records.
  std::string LogTrackUrl() const { return Logs().Url() + "/logstores/sdklog/track"; }
  const std::string& LogDb() const { return _logDb; }
  const std::string& RedeemDb() const { return _redeemOptions.db; }

  // The records the log service stored, oldest first (`log-server query`).
  std::vector<nlohmann::json> LogRecords() const;
  // The rows `rdmctl submissions list` prints, header dropped.
  std::vector<std::string> SubmissionRows() const;
  // The submissions stored with `status` ("" for all), newest first.
  std::vector<server::redeem::SubmissionRecord> Submissions(const std::string& status) const;
  // The orders `rdmctl prize-orders list --json` prints, one object each (with the address).
  std::vector<nlohmann::json> PrizeOrders() const;

  // A loopback port nothing listens on: bound once by a service, then closed.
  int ClosedPort();

 private:
  std::string _aesKey;
  std::filesystem::path _dir;
  std::string _logDb;
  RedeemOptions _redeemOptions;
  std::unique_ptr<server::test::ServiceProcess> _logs;
  std::unique_ptr<server::test::ServiceProcess> _redeem;
};

}  // namespace e2e
