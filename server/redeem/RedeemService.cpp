/*
 * Serves the redeem HTTP API: it turns settings into checked options, then joins the rule book,
 * the submission store and the HTTP server into one service. A POST body is decrypted, parsed and
 * handed either to the current rules or to the store; a success is answered in encrypted form,
 * while errors and the time are not encrypted. The constructor must load the rules before it opens
 * the store and registers the routes, and Start() must follow before requests are served or rule
 * changes noticed. Handlers share the options, the rule book, the store and the metric counters
 * held by the service.
 */
#include "server/redeem/RedeemService.h"

#include <cstdio>
#include <arpa/inet.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/crypto/WireCipher.h"
#include "server/common/JsonLog.h"
#include "server/common/ServiceLifecycle.h"
#include "server/common/TimeFormat.h"
#include "server/redeem/RedeemRequest.h"

namespace server::redeem {
namespace {

// Renders each digest byte as two lower-case hex digits, high half first, so a byte of 0xAF
// becomes "af" and the 32-byte digest becomes 64 characters. Submit() and PrizeOrder() pass the
// result to the store as the identity of a request, so a change of format would stop repeats from
// matching the digests already stored.
std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 15]);
  }
  return hex;
}

}  // namespace

// Begins with the common server defaults and overwrites or adds the keys of this service. Values
// are strings because settings share one text map; the numeric ones are converted and
// range-checked when the options are built. The body limit comes out as "65536". The standard
// library may report 0 cores when it cannot tell, and the thread count is then 8.
std::map<std::string, std::string> RedeemServiceDefaults() {
  auto d = Config::ServerDefaults();
  d["listen"] = "127.0.0.1:8087";
  d["db"] = "sqlite:redeem-server.db";
  d["rules"] = TP_SOURCE_DIR "/server/redeem/rules";
  d["settings"] = TP_SOURCE_DIR "/content/StreamingAssets/RdmSettings.json";
  d["max-body-bytes"] = std::to_string(64 * 1024);
  d["read-timeout"] = "10";
  d["db-connections"] = "8";
  // Requests are short and CPU-bound: one thread per core, and no fewer than the common default.
  d["threads"] = std::to_string(std::max(8u, std::thread::hardware_concurrency()));
  d["rules-poll-ms"] = "2000";
  d["duplicate-window-seconds"] = "600";
  d["drain-seconds"] = "20";
  d["log-level"] = "info";
  d["time-shift-seconds"] = "0";
  d["allow-public-time-shift"] = "false";
  return d;
}

std::map<std::string, std::string> RedeemServiceHelp() {
  auto h = Config::ServerHelp();
  h["rules"] = "folder of rule documents (default.json, GAMEID.json, GAMEID@CHANNEL.json)";
  h["settings"] = "the client's settings file, read for its aesKey unless REDEEM_AES_KEY is set";
  h["db-connections"] = "PostgreSQL connections per instance, a count (SQLite uses one)";
  h["rules-poll-ms"] = "milliseconds between checks of the rules folder for changes";
  h["duplicate-window-seconds"] = "seconds within which a byte-identical request gets the first answer";
  h["time-shift-seconds"] = "seconds added to the time /timestamp reports (tests, roll-over checks); 0 is off";
  h["allow-public-time-shift"] = "true or false: allow a time shift on a listen address that is not loopback";
  return h;
}

std::string LoadAesKey(const std::string& settingsPath) {
  std::string key;
  // A non-empty environment value wins outright and the settings file is not opened. A value of
  // the wrong length is an error rather than a reason to fall back to the file, so a mistyped key
  // cannot silently start the service under another one. An empty variable counts as unset.
  if (const char* env = std::getenv("REDEEM_AES_KEY"); env && *env) {
    key = env;
    if (key.size() != 16) throw ConfigError("environment REDEEM_AES_KEY: expected a key of exactly 16 bytes");
    return key;
  }
  std::ifstream in(settingsPath, std::ios::binary);
  if (!in) {
    throw ConfigError(settingsPath + ": cannot open the settings file (set --settings or REDEEM_AES_KEY)");
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions switched off, a syntax error yields a discarded value, which lets the next
  // line report broken JSON and a non-object root through the same ConfigError.
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) throw ConfigError(settingsPath + ": expected a JSON object");
  auto it = doc.find("aesKey");
  if (it == doc.end() || !it->is_string()) throw ConfigError(settingsPath + ": aesKey: expected a string");
  key = it->get<std::string>();
  // The length is counted in bytes of the UTF-8 string, so a non-ASCII character counts for more
  // than one.
  if (key.size() != 16) throw ConfigError(settingsPath + ": aesKey: expected a key of exactly 16 bytes");
  return key;
}

namespace {

bool IsLoopbackHost(const std::string& host) {
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  return host == "::1" || host == "localhost";
}

}  // namespace

int64_t TimeShiftFromConfig(const server::Config& config, const ListenAddress& listen) {
  // Counts every year as 366 days, which gives 316224000 seconds. The bound also keeps the later
  // multiplication by 1000 in Timestamp() far from overflowing.
  constexpr int64_t kMaxShift = 10LL * 366 * 24 * 3600;  // ten years either way
  const int64_t shift = config.GetInt("time-shift-seconds");
  if (shift < -kMaxShift || shift > kMaxShift)
    throw ConfigError("setting 'time-shift-seconds': expected at most ten years either way");
  // Checked even when the shift is 0, so a misspelt value is reported at start-up and not on the
  // day someone first sets a shift.
  const std::string& allow = config.Get("allow-public-time-shift");
  if (allow != "true" && allow != "false")
    throw ConfigError("setting 'allow-public-time-shift': expected true or false");
  // A shifted clock moves every client's calendar; on a public address that takes an explicit yes.
  if (shift != 0 && !IsLoopbackHost(listen.host) && allow != "true")
    throw ConfigError("setting 'time-shift-seconds': refused on the public address " + listen.ToString() +
                      " (set allow-public-time-shift=true to shift it anyway)");
  return shift;
}

// Builds the options in one pass and throws ConfigError at the first bad setting, before a
// database or socket is opened. The HTTP options come first because the time shift check needs
// their listen address.
RedeemServiceOptions RedeemServiceOptions::FromConfig(const server::Config& config) {
  RedeemServiceOptions o;
  o.http = HttpServerOptions::FromConfig(config);
  o.dbUrl = config.Get("db");
  o.rulesFolder = config.Get("rules");
  o.aesKey = LoadAesKey(config.Get("settings"));
  // Zero is refused along with negative values: a pool, a poll period or a duplicate window of
  // zero would have no useful meaning.
  auto positive = [&](const char* key) {
    int64_t v = config.GetInt(key);
    if (v <= 0) throw ConfigError(std::string("setting '") + key + "': expected a positive integer");
    return v;
  };
  o.dbConnections = static_cast<int>(positive("db-connections"));
  o.rulesPollMs = static_cast<int>(positive("rules-poll-ms"));
  o.duplicateWindowSeconds = positive("duplicate-window-seconds");
  o.timeShiftSeconds = TimeShiftFromConfig(config, o.http.listen);
  return o;
}

// Initialisation follows the declaration order in the class: the options come first because the
// rule book and the HTTP server read them, and the counters come after the server because they are
// references into its metrics.
RedeemService::RedeemService(RedeemServiceOptions options)
    : _options(std::move(options)),
      _rules(_options.rulesFolder, _options.aesKey),
      _http(_options.http),
      _undecryptable(_http.GetMetrics().Counter("redeem_requests_undecryptable_total",
                                                "Bodies that were not a message under the key.")),
      _invalid(_http.GetMetrics().Counter("redeem_requests_invalid_total",
                                          "Decrypted bodies that were not the expected JSON.")),
      _accepted(_http.GetMetrics().Counter("redeem_submissions_accepted_total", "Submissions accepted for review.")),
      _declined(_http.GetMetrics().Counter("redeem_submissions_declined_total", "Submissions declined.")),
      _duplicates(_http.GetMetrics().Counter("redeem_submissions_duplicate_total",
                                             "Repeated submissions answered with the first answer.")),
      _prizeOrders(_http.GetMetrics().Counter("redeem_prize_orders_total", "Prize orders recorded.")),
      _prizeOrderDuplicates(_http.GetMetrics().Counter("redeem_prize_orders_duplicate_total",
                                                       "Repeated prize orders answered with the first answer.")) {
  // The first load has to succeed, since Config() dereferences the current rules without a null
  // check. Later reloads may fail freely because the previous set stays in place.
  if (!_rules.Reload()) {
    throw ConfigError("rules folder " + _options.rulesFolder + " refused (see the log line before)");
  }
  // Opened only after the rules were accepted, so a refused folder stops the start before the
  // database is opened or migrated.
  _store = std::make_unique<SubmissionStore>(_options.dbUrl, _options.dbConnections, _options.duplicateWindowSeconds);
  _http.GetMetrics().Gauge("redeem_store_commits_total", "Transactions of submissions committed.",
                           [this] { return static_cast<double>(_store->Commits()); });
  // The configuration answer is encrypted ahead in memory and the time needs nothing: neither
  // blocks, so both run on the I/O threads. Submissions wait for a durable commit.
  constexpr RouteOptions kInline{.runsInline = true};
  _http.Route("POST", kConfigPath, [this](const HttpRequest& r) { return Config(r); }, kInline);
  _http.Route("POST", kSubmitPath, [this](const HttpRequest& r) { return Submit(r); });
  _http.Route("POST", kPrizeOrderPath, [this](const HttpRequest& r) { return PrizeOrder(r); });
  _http.Route("GET", kTimestampPath, [this](const HttpRequest& r) { return Timestamp(r); }, kInline);
  // The check borrows a connection from the same pool as the submissions, so it can wait while all
  // of them are in use.
  _http.SetReadinessCheck([this] { return _store->Ping(); });
}

// The server is stopped first because its handlers and the metrics callback use the store and the
// rules through this object. Resetting the watcher then joins its thread while the rule book it
// refers to still exists.
RedeemService::~RedeemService() {
  _http.Stop();
  _watcher.reset();
}

// The watcher starts here and not in the constructor. A file edited between the constructor's load
// and this call is still noticed, because the watcher compares against the fingerprint taken at
// that load.
void RedeemService::Start() {
  _watcher = std::make_unique<RuleWatcher>(_rules, _options.rulesPollMs);
  _http.Start();
}

// Used for answers that come from the store. By then the outcome is committed, so if encryption
// throws, the record remains and a repeat within the duplicate window receives the stored answer.
HttpResponse RedeemService::Encrypted(int status, const std::string& json) {
  engine::crypto::CryptoResult body = engine::crypto::EncryptToBase64(json, _options.aesKey);
  if (!body.Ok()) throw std::runtime_error("answer cannot be encrypted");
  return HttpResponse::Text(status, std::move(body.bytes));
}

HttpResponse RedeemService::Undecryptable() {
  _undecryptable.Add();
  return HttpResponse::Error(400, kUndecryptableError);
}

HttpResponse RedeemService::Config(const HttpRequest& request) {
  std::optional<std::string> plain = DecryptBody(request.body, _options.aesKey);
  if (!plain) return Undecryptable();
  Parsed<ConfigRequest> parsed = ParseConfigRequest(*plain);
  if (!parsed.value) {
    _invalid.Add();
    return HttpResponse::Error(400, parsed.error);
  }
  // The local shared pointer keeps this rule set alive until the response is built, even if a
  // reload replaces it meanwhile. The selected document is a reference into that set, so it must
  // not outlive the pointer.
  std::shared_ptr<const RuleSet> rules = _rules.Current();
  const RuleDocument& doc = rules->Select(parsed.value->gameId, parsed.value->channel);
  return HttpResponse::Text(200, doc.encrypted);
}

HttpResponse RedeemService::Submit(const HttpRequest& request) {
  std::optional<std::string> plain = DecryptBody(request.body, _options.aesKey);
  if (!plain) return Undecryptable();
  Parsed<SubmitRequest> parsed = ParseSubmitRequest(*plain);
  if (!parsed.value) {
    _invalid.Add();
    return HttpResponse::Error(400, parsed.error);
  }
  // The digest is taken over the decrypted text, not the received body, so copies match by content
  // however they were encrypted. Only storage errors become a 503 here; other exceptions leave the
  // handler.
  SubmitOutcome outcome;
  try {
    outcome = _store->Submit(*parsed.value, Sha256Hex(*plain), NowUnixMicros());
  } catch (const DbError& e) {
    // Nothing is recorded and the client's retry is recognised by its digest once storage is back.
    _http.Log().Error("submission not stored", {{"error", e.what()}});
    HttpResponse r = HttpResponse::Error(503, "storage failed, nothing was recorded; retry later");
    r.headers.emplace_back("Retry-After", "1");
    return r;
  }
  // The duplicate flag is tested first, so a repeated submission counts once as accepted or
  // declined and afterwards only as a duplicate. For a repeat, the status is the row's present one
  // and may already be "approved" or "rejected".
  if (outcome.duplicate) {
    _duplicates.Add();
  } else if (outcome.status == "pending") {
    _accepted.Add();
  } else {
    _declined.Add();
  }
  JsonLog::Info("submission", {{"submission", outcome.submissionId},
                               {"decision", outcome.status},
                               {"duplicate", outcome.duplicate}});
  // A declined submission is also answered with status 200; the refusal is carried by "isSuccess":
  // false inside the encrypted JSON.
  return Encrypted(200, outcome.answer);
}

// Follows the same path as Submit(), without a declined outcome: a parsed order is either
// recorded, recognised as a repeat, or reported as not stored.
HttpResponse RedeemService::PrizeOrder(const HttpRequest& request) {
  std::optional<std::string> plain = DecryptBody(request.body, _options.aesKey);
  if (!plain) return Undecryptable();
  Parsed<PrizeOrderRequest> parsed = ParsePrizeOrderRequest(*plain);
  if (!parsed.value) {
    _invalid.Add();
    return HttpResponse::Error(400, parsed.error);
  }
  PrizeOrderOutcome outcome;
  try {
    outcome = _store->PlacePrizeOrder(*parsed.value, Sha256Hex(*plain), NowUnixMicros());
  } catch (const DbError& e) {
    _http.Log().Error("prize order not stored", {{"error", e.what()}});
    HttpResponse r = HttpResponse::Error(503, "storage failed, nothing was recorded; retry later");
    r.headers.emplace_back("Retry-After", "1");
    return r;
  }
  (outcome.duplicate ? _prizeOrderDuplicates : _prizeOrders).Add();
  // Ids only: the address, e-mail and device id stay out of the log.
  JsonLog::Info("prize order", {{"order", outcome.orderId},
                                {"prize", parsed.value->prizeId},
                                {"duplicate", outcome.duplicate}});
  return Encrypted(200, outcome.answer);
}

HttpResponse RedeemService::Timestamp(const HttpRequest&) {
  // Microseconds become milliseconds by integer division, then the shift is added:
  // 1700000000123456 with a shift of 86400 gives 1700000000123 + 86400000 = 1700086400123. The
  // shift affects this answer alone; times stored with submissions and orders come from the
  // unshifted clock.
  const int64_t millis = NowUnixMicros() / 1000 + _options.timeShiftSeconds * 1000;
  return HttpResponse::Json(200, "{\"timestamp\":" + std::to_string(millis) + "}");
}

int RunRedeemServer(const std::vector<std::string>& args) {
  // Signal handling is prepared before the service creates threads, because a new thread inherits
  // the signal mask of its creator. Blocking SIGHUP later would leave threads on which its default
  // action could end the process.
  ShutdownSignals signals;
  RuleWatcher::BlockReloadSignal();
  return RunConfiguredService("redeem-server", kEnvPrefix, RedeemServiceDefaults(), "expected a flag", args,
                              [&](const Config& config) {
                                RedeemServiceOptions options = RedeemServiceOptions::FromConfig(config);
                                JsonLog::Info("starting", {{"db", Database::RedactUrl(options.dbUrl)},
                                                           {"rules", options.rulesFolder}});
                                if (options.timeShiftSeconds != 0)
                                  JsonLog::Warn("time shifted", {{"seconds", options.timeShiftSeconds}});
                                RedeemService service(options);
                                service.Start();
                                // Holds the callback until shutdown, so the service object, its
                                // store and its watcher live for the whole serving period and are
                                // destroyed when the callback returns.
                                ServeUntilSignal(service.Http(), signals,
                                                 std::chrono::seconds(config.GetInt("drain-seconds")));
                                JsonLog::Info("stopped");
                              },
                              RedeemServiceHelp());
}

}  // namespace server::redeem
