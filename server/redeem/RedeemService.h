#pragma once
// The redeem service: "/mulitConfigV2" (the configuration document for a game and channel),
// "/submitV2" (redeem submissions), "/prizeOrderV2" (orders of physical prizes) and "/timestamp" (server time), with the shared service
// layer's health, metrics, limits and shutdown.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server/common/Config.h"
#include "server/common/HttpServer.h"
#include "server/redeem/RuleBook.h"
#include "server/redeem/SubmissionStore.h"

namespace server::redeem {

inline constexpr const char* kEnvPrefix = "REDEEM_";
inline constexpr const char* kConfigPath = "/mulitConfigV2";
inline constexpr const char* kSubmitPath = "/submitV2";
inline constexpr const char* kPrizeOrderPath = "/prizeOrderV2";
inline constexpr const char* kTimestampPath = "/timestamp";
// One answer for every body that is not a message under the key, whatever check failed.
inline constexpr const char* kUndecryptableError = "request body is not a message of this service";

std::map<std::string, std::string> RedeemServiceDefaults();
// The --help line of every setting.
std::map<std::string, std::string> RedeemServiceHelp();

// The AES key: REDEEM_AES_KEY when set, otherwise "aesKey" of the settings file. Throws
// ConfigError naming the file and what was wrong; the key itself never appears in a message.
std::string LoadAesKey(const std::string& settingsPath);

// "time-shift-seconds" checked against "allow-public-time-shift" and the listen address.
int64_t TimeShiftFromConfig(const Config& config, const ListenAddress& listen);

struct RedeemServiceOptions {
  HttpServerOptions http;
  std::string dbUrl;
  std::string rulesFolder;
  std::string aesKey;
  int dbConnections = 8;
  int rulesPollMs = 2000;
  int64_t duplicateWindowSeconds = 600;
  // Added to the time "/timestamp" reports (tests, checking a day's roll-over); 0 by default and
  // refused on a non-loopback listen address unless allow-public-time-shift is true.
  int64_t timeShiftSeconds = 0;

  static RedeemServiceOptions FromConfig(const Config& config);
};

class RedeemService {
 public:
  // Loads the rules (throws ConfigError when they are refused) and opens the database.
  explicit RedeemService(RedeemServiceOptions options);
  ~RedeemService();

  void Start();
  HttpServer& Http() { return _http; }
  RuleBook& Rules() { return _rules; }

 private:
  HttpResponse Config(const HttpRequest& request);
  HttpResponse Submit(const HttpRequest& request);
  HttpResponse PrizeOrder(const HttpRequest& request);
  HttpResponse Timestamp(const HttpRequest& request);
  HttpResponse Encrypted(int status, const std::string& json);
  HttpResponse Undecryptable();

  RedeemServiceOptions _options;
  RuleBook _rules;
  std::unique_ptr<SubmissionStore> _store;
  HttpServer _http;
  std::unique_ptr<RuleWatcher> _watcher;
  MetricCounter& _undecryptable;
  MetricCounter& _invalid;
  MetricCounter& _accepted;
  MetricCounter& _declined;
  MetricCounter& _duplicates;
  MetricCounter& _prizeOrders;
  MetricCounter& _prizeOrderDuplicates;
};

// The whole "redeem-server" program after its name; returns the exit code.
int RunRedeemServer(const std::vector<std::string>& args);

}  // namespace server::redeem
