/*
 * Runs the log and redeem servers as child processes and reads their databases back through the
 * command line tools or the submission store. The readers open the databases by path and do not
 * ask the running service. The log database is named by the constructor, but the redeem one only
 * by StartRedeem, so the redeem readers need a start first. The options of the last redeem start
 * are kept, and both the readers and MoveRedeemClock work from them.
 */
#include "tests/e2e/support/Services.h"

#include <stdexcept>
#include <stdlib.h>

#include <gtest/gtest.h>

#include "tests/server/support/Subprocess.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using server::test::RunCommand;
using server::test::ServiceProcess;

// Only text ended by a newline counts: "a\n\nb" gives "a" and "", and the unfinished "b" is
// dropped.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0, end;
  while ((end = text.find('\n', start)) != std::string::npos) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

fs::path ShippedRules() {
  return fs::path(TP_SOURCE_DIR) / "server" / "redeem" / "rules";
}

Services::Services(std::string aesKey) : _aesKey(std::move(aesKey)) {
  char tmpl[] = "/tmp/e2e-services-XXXXXX";
  if (!mkdtemp(tmpl)) throw std::runtime_error("cannot create a temporary folder for the services");
  _dir = tmpl;
  _logDb = "sqlite:" + (_dir / "logs.db").string();
}

Services::~Services() {
  // The children go before their databases.
  _logs.reset();
  _redeem.reset();
  std::error_code ec;
  fs::remove_all(_dir, ec);
}

ServiceProcess& Services::StartLogs(const std::string& listen) {
  // Assigning alone would construct the new process while the old one still held the port and the
  // database.
  _logs.reset();
  _logs = std::make_unique<ServiceProcess>(LOG_SERVER_EXE,
                                           std::vector<std::string>{"--listen", listen, "--db", _logDb});
  return *_logs;
}

ServiceProcess& Services::StartRedeem(RedeemOptions options) {
  _redeem.reset();
  if (options.db.empty()) options.db = "sqlite:" + (_dir / "redeem.db").string();
  // Stored after the default database is filled in, so the readers and a later restart see the
  // real path.
  _redeemOptions = std::move(options);
  // The key is never a flag: the service reads it from its environment only.
  setenv("REDEEM_AES_KEY", _aesKey.c_str(), 1);
  std::vector<std::string> args{"--listen", _redeemOptions.listen,        "--db", _redeemOptions.db,
                                "--rules",  _redeemOptions.rules.string()};
  if (_redeemOptions.timeShiftSeconds != 0) {
    args.insert(args.end(), {"--time-shift-seconds", std::to_string(_redeemOptions.timeShiftSeconds)});
  }
  _redeem = std::make_unique<ServiceProcess>(REDEEM_SERVER_EXE, args);
  return *_redeem;
}

// The shift replaces the earlier one and does not add to it: 3600 and then 7200 gives 7200. The
// listen address is reused as it was given, so with port 0 the service may come back on another
// port and Redeem().Url() has to be read again.
ServiceProcess& Services::MoveRedeemClock(int64_t seconds) {
  RedeemOptions options = _redeemOptions;
  options.timeShiftSeconds = seconds;
  return StartRedeem(std::move(options));
}

ServiceProcess& Services::Logs() const {
  if (!_logs) throw std::logic_error("the log service was not started");
  return *_logs;
}

ServiceProcess& Services::Redeem() const {
  if (!_redeem) throw std::logic_error("the redeem service was not started");
  return *_redeem;
}

std::vector<nlohmann::json> Services::LogRecords() const {
  auto result = RunCommand({LOG_SERVER_EXE, "query", "--db", _logDb, "--limit", "100000"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  std::vector<nlohmann::json> records;
  for (const std::string& text : Lines(result.output)) {
    // With exceptions off, a line that is not JSON parses to a discarded value, which is no object
    // and so is skipped.
    auto line = nlohmann::json::parse(text, nullptr, false);
    if (line.is_object() && line.contains("record")) records.push_back(line["record"]);
  }
  return records;
}

std::vector<std::string> Services::SubmissionRows() const {
  auto result = RunCommand({RDMCTL_EXE, "submissions", "list", "--db", _redeemOptions.db});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  std::vector<std::string> rows = Lines(result.output);
  // The first row is the header; erasing from an empty list would be undefined.
  if (!rows.empty()) rows.erase(rows.begin());
  return rows;
}

// Opens the database in the test's own process, without running rdmctl.
std::vector<server::redeem::SubmissionRecord> Services::Submissions(const std::string& status) const {
  return server::redeem::SubmissionStore(_redeemOptions.db, 1).List(status, 10000);
}

// Unlike LogRecords, a line that is not valid JSON throws here and fails the test.
std::vector<nlohmann::json> Services::PrizeOrders() const {
  auto result = RunCommand({RDMCTL_EXE, "prize-orders", "list", "--json", "--db", _redeemOptions.db});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  std::vector<nlohmann::json> orders;
  for (const std::string& line : Lines(result.output))
    if (!line.empty()) orders.push_back(nlohmann::json::parse(line));
  return orders;
}

int Services::ClosedPort() {
  ServiceProcess probe(LOG_SERVER_EXE,
                       {"--listen", "127.0.0.1:0", "--db", "sqlite:" + (_dir / "probe.db").string()});
  const std::string url = probe.Url();
  probe.Stop();
  return std::stoi(url.substr(url.rfind(':') + 1));
}

}  // namespace e2e
