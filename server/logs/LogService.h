#pragma once
// The log-ingestion service: POST "/logstores/sdklog/track" checks the upload's headers and
// shape, queues the batch for the writer and answers "{}" once its records are durable.
//   400/415  bad headers or shape (nothing stored)      413  body over the limit (10 MiB)
//   429      write queue full (nothing stored)           503  shutting down or storage failed
//
// Settings (flags, LOG_SERVER_* environment, or a key=value file): see LogServiceDefaults().

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/common/Config.h"
#include "server/common/HttpServer.h"
#include "server/logs/BatchWriter.h"
#include "server/logs/LogStore.h"

namespace server::logs {

inline constexpr const char* kEnvPrefix = "LOG_SERVER_";

std::map<std::string, std::string> LogServiceDefaults();
// The --help line of every setting.
std::map<std::string, std::string> LogServiceHelp();

struct LogServiceOptions {
  HttpServerOptions http;
  std::string dbUrl;
  BatchWriterOptions writer;
  int64_t retentionDays = 30;  // 0: keep everything

  static LogServiceOptions FromConfig(const Config& config);
};

class LogService {
 public:
  // Opens the database (and migrates it) and builds the routes; throws on a bad database.
  explicit LogService(LogServiceOptions options);
  ~LogService();

  void Start() { _http.Start(); }
  HttpServer& Http() { return _http; }
  // After the HTTP server has stopped: commits what is queued, stops the writer and closes
  // the database.
  void StopWriter();

 private:
  HttpResponse Track(const HttpRequest& request);
  void ApplyRetention();  // on the writer thread (or before it starts)

  LogServiceOptions _options;
  std::unique_ptr<LogStore> _store;      // used by the writer thread only
  std::unique_ptr<Database> _probeDb;    // readiness checks
  std::mutex _probeMutex;
  std::atomic<bool> _writesFailing{false};
  HttpServer _http;
  MetricCounter& _recordsStored;
  MetricCounter& _recordsDuplicate;
  MetricCounter& _batchesRejectedFull;
  MetricCounter& _batchesInvalid;
  MetricCounter& _commits;
  std::chrono::steady_clock::time_point _lastRetention;
  std::unique_ptr<BatchWriter> _writer;
};

// `log-server [--listen HOST:PORT] [--db URL] ...`: serves until SIGTERM/SIGINT; returns the
// exit code.
int RunLogServer(const std::vector<std::string>& args);
// `log-server query --db URL [--event NAME] [--since TIME] [--limit N]`: prints stored records
// as JSON lines {"receivedAt": ISO-8601, "record": {...}}.
int RunLogQuery(const std::vector<std::string>& args);

}  // namespace server::logs
