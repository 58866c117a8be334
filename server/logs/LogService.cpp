/*
 * Takes uploads from the HTTP handlers to the database and turns the outcome into a status code,
 * and also holds the command that prints stored records. A handler parses the batch and submits it
 * to the writer, whose callback inserts it into the store; readiness checks use a database
 * connection of their own. The flag _writesFailing joins the two sides: a failed batch sets it, a
 * stored batch or a successful probe clears it. On shutdown the HTTP server stops before the
 * writer, so that no handler is still submitting.
 */
#include "server/logs/LogService.h"

#include <cstdio>

#include "server/common/JsonLog.h"
#include "server/common/ServiceLifecycle.h"
#include "server/common/TimeFormat.h"
#include "server/logs/LogBatch.h"
#include "server/logs/TrackRequest.h"

namespace server::logs {

std::map<std::string, std::string> LogServiceDefaults() {
  auto d = Config::ServerDefaults();
  d["listen"] = "127.0.0.1:8088";  // where the game's shipped LogSettings.json sends
  d["db"] = "sqlite:log-server.db";
  d["max-body-bytes"] = std::to_string(10u << 20);
  // A body is held about four times over while it is checked and parsed; 64 MiB of bodies
  // is over a thousand ordinary batches at once, or six of the largest.
  d["max-pending-body-bytes"] = std::to_string(64u << 20);
  // More handler threads than queue places: a full write queue, not a handler backlog, is
  // what turns an overload into 429 answers.
  d["threads"] = "32";
  d["max-queued-requests"] = "64";
  d["queue-batches"] = "16";
  d["queue-bytes"] = std::to_string(64u << 20);
  d["commit-batches"] = "64";
  d["retention-days"] = "30";
  d["drain-seconds"] = "20";
  d["log-level"] = "info";
  return d;
}

std::map<std::string, std::string> LogServiceHelp() {
  auto h = Config::ServerHelp();
  h["queue-batches"] = "batches waiting for the writer, a count; beyond: 429";
  h["queue-bytes"] = "memory held by batches waiting for the writer, in bytes; beyond: 429";
  h["commit-batches"] = "most batches committed in one transaction, a count";
  h["retention-days"] = "days of records kept, today included, a count (0: keep everything); PostgreSQL drops whole days";
  return h;
}

LogServiceOptions LogServiceOptions::FromConfig(const Config& config) {
  LogServiceOptions o;
  o.http = HttpServerOptions::FromConfig(config);
  o.dbUrl = config.Get("db");
  // The minimum is checked while the value is still signed; a -1 cast to size_t first would become
  // an enormous limit and pass.
  auto atLeast = [&](const char* key, int64_t min) {
    int64_t v = config.GetInt(key);
    if (v < min) throw ConfigError(std::string("setting '") + key + "': expected at least " + std::to_string(min));
    return static_cast<size_t>(v);
  };
  o.writer.maxQueuedBatches = atLeast("queue-batches", 0);
  o.writer.maxQueuedBytes = atLeast("queue-bytes", 1);
  o.writer.maxBatchesPerCommit = atLeast("commit-batches", 1);
  o.retentionDays = static_cast<int64_t>(atLeast("retention-days", 0));
  return o;
}

// Members are built in the order the header declares them, and that order matters. The store
// creates and migrates the database before the probe connection opens it with MustExist, and _http
// must exist before the counters, which are references obtained from its metrics.
LogService::LogService(LogServiceOptions options)
    : _options(std::move(options)),
      _store(std::make_unique<LogStore>(_options.dbUrl)),
      _probeDb(Database::Open(_options.dbUrl, Database::OpenMode::MustExist)),
      _http(_options.http),
      _recordsStored(_http.GetMetrics().Counter("log_records_stored_total", "Records stored.")),
      _recordsDuplicate(_http.GetMetrics().Counter("log_records_duplicate_total",
                                                   "Records skipped because they were already stored.")),
      _batchesRejectedFull(
          _http.GetMetrics().Counter("log_batches_rejected_full_total", "Batches answered 429: write queue full.")),
      _batchesInvalid(_http.GetMetrics().Counter("log_batches_invalid_total", "Batches rejected for their shape.")),
      _commits(_http.GetMetrics().Counter("log_commits_total", "Transactions of batches committed.")) {
  // Runs here before the writer exists, so the store is still used by one thread at a time. It
  // also sets _lastRetention, which the callback below reads.
  ApplyRetention();
  // Retention runs on the writer thread, which owns the store, between commits.
  _writer = std::make_unique<BatchWriter>(
      [this](const std::vector<const LogBatch*>& batches) {
        // Checked before the insert opens its transaction, because the deletions commit
        // transactions of their own. On SQLite one pass removes at most 50 batches of 1000 rows,
        // so a large backlog goes over several passes.
        if (std::chrono::steady_clock::now() - _lastRetention > std::chrono::minutes(10)) ApplyRetention();
        auto counts = _store->Insert(batches);
        // Not reached when Insert throws, so only committed transactions are counted.
        _commits.Add();
        return counts;
      },
      _options.writer, [this] { ApplyRetention(); });
  _http.GetMetrics().Gauge("log_write_queue_batches", "Batches waiting for the writer.",
                           [this] { return static_cast<double>(_writer ? _writer->QueuedBatches() : 0); });
  _http.GetMetrics().Gauge("log_write_queue_bytes", "Memory held by batches waiting for the writer.",
                           [this] { return static_cast<double>(_writer ? _writer->QueuedBytes() : 0); });
  // Added once _writer is set, since Track uses it without a null check.
  _http.Route("POST", kTrackPath, [this](const HttpRequest& r) { return Track(r); });
  // Ready while the database answers and writes work: after a failed commit (a full disk, a
  // file removed) the check itself tries a small write, so readiness returns with the storage.
  _http.SetReadinessCheck([this] {
    // Checks may overlap, and the probe connection serves one at a time.
    std::lock_guard lock(_probeMutex);
    if (!_probeDb->Ping()) return false;
    if (!_writesFailing.load()) return true;
    try {
      ProbeWrite(*_probeDb, NowUnixMicros());
      // ProbeWrite returns only after its commit. If it throws, the flag stays set and the next
      // check tries again.
      _writesFailing = false;
      return true;
    } catch (const std::exception&) {
      return false;
    }
  });
}

LogService::~LogService() {
  // The server goes first so that no request reaches Track while the writer stops. RunLogServer
  // has by then already called StopWriter, so stopping the writer twice must stay harmless.
  _http.Stop();
  StopWriter();
}

void LogService::ApplyRetention() {
  // Set before the work, so that a failing pass also waits ten minutes instead of being repeated
  // at every commit.
  _lastRetention = std::chrono::steady_clock::now();
  if (_options.retentionDays <= 0) return;
  try {
    // With 30 days kept and today as day 20000, the first day kept is 20000 - 30 + 1 = 19971. An
    // error is only logged, so it neither prevents startup nor fails the batches about to be
    // inserted.
    size_t dropped = _store->DropExpired(NowUnixMicros(), _options.retentionDays);
    if (dropped > 0) {
      JsonLog::Info("old records removed", {{"removed", dropped}, {"retentionDays", _options.retentionDays},
                                            {"unit", _store->Db().Dialect() == DbDialect::Postgres ? "days" : "rows"}});
    }
  } catch (const std::exception& e) {
    _http.Log().Error("retention failed", {{"error", e.what()}});
  }
}

void LogService::StopWriter() {
  if (_writer) _writer->Stop();
}

HttpResponse LogService::Track(const HttpRequest& request) {
  // Taken before parsing and queueing, so waiting there does not shift it. All records of the
  // batch share it, and on PostgreSQL it picks their day partition.
  int64_t receivedAt = NowUnixMicros();
  if (auto bad = CheckTrackHeaders(request)) {
    _batchesInvalid.Add();
    return *bad;
  }
  LogBatchParse parsed = ParseLogBatch(request.body);
  if (!parsed.batch) {
    _batchesInvalid.Add();
    return HttpResponse::Error(400, parsed.error);
  }
  parsed.batch->receivedAtMicros = receivedAt;
  // Read now because the batch is moved away by Submit, and the failure log below still needs the
  // count.
  size_t records = parsed.batch->records.size();
  SubmitResult result = _writer->Submit(std::move(*parsed.batch));
  switch (result.status) {
    case SubmitStatus::Stored:
      // Duplicates are a success too: if 40 of 100 records were already stored, the counters grow
      // by 60 and 40 and the client still gets 200, so it can stop resending.
      _writesFailing = false;
      _recordsStored.Add(result.counts.stored);
      _recordsDuplicate.Add(result.counts.duplicates);
      return HttpResponse::Json(200, "{}");
    // _writesFailing is left alone here and when stopping, as neither says anything about the
    // storage.
    case SubmitStatus::QueueFull: {
      _batchesRejectedFull.Add();
      HttpResponse r = HttpResponse::Error(429, "write queue full, nothing of this batch was stored; retry later");
      r.headers.emplace_back("Retry-After", "1");
      return r;
    }
    case SubmitStatus::Stopping:
      return HttpResponse::Error(503, "the service is shutting down, nothing of this batch was stored");
    case SubmitStatus::Failed:
      break;
  }
  // Only Failed gets here. Setting the flag makes the readiness check prove a write before it
  // reports ready again.
  _writesFailing = true;
  _http.Log().Error("log batch not stored", {{"records", records}});
  return HttpResponse::Error(503, "storage failed, nothing of this batch was stored; retry later");
}

int RunLogServer(const std::vector<std::string>& args) {
  ReturnLargeAllocationsToSystem();
  ShutdownSignals signals;
  return RunConfiguredService("log-server", kEnvPrefix, LogServiceDefaults(), "expected a flag or the command 'query'",
                              args, [&](const Config& config) {
                                LogServiceOptions options = LogServiceOptions::FromConfig(config);
                                // The URL may carry a password, so only its redacted form is
                                // logged.
                                JsonLog::Info("starting", {{"db", Database::RedactUrl(options.dbUrl)}});
                                LogService service(options);
                                service.Start();
                                ServeUntilSignal(service.Http(), signals,
                                                 std::chrono::seconds(config.GetInt("drain-seconds")));
                                // Commits what is still queued, so "stopped" is logged after the
                                // last batch has been dealt with.
                                service.StopWriter();
                                JsonLog::Info("stopped");
                              },
                              LogServiceHelp());
}

// Returns 0 on success, 2 for a bad setting or argument and 1 for any other failure. ConfigError
// has to be caught ahead of std::exception, or its own exit code would be lost.
int RunLogQuery(const std::vector<std::string>& args) {
  try {
    // The service's own keys are accepted too, so one config file serves both commands.
    auto keys = LogServiceDefaults();
    // An empty default stands for "not given" and leaves that filter out of the query.
    keys.insert({{"event", ""}, {"since", ""}, {"limit", ""}});
    Config config(keys);
    config.Load(kEnvPrefix, args);
    if (!config.Positional().empty()) throw ConfigError("argument '" + config.Positional().front() + "': unexpected");
    LogQuery query;
    if (!config.Get("event").empty()) query.event = config.Get("event");
    if (!config.Get("since").empty()) {
      query.sinceMicros = ParseTimeToMicros(config.Get("since"));
      if (!query.sinceMicros) {
        throw ConfigError("flag --since: expected ISO-8601 UTC (2026-12-23T00:31:02Z) or Unix seconds, got '" +
                          config.Get("since") + "'");
      }
    }
    if (!config.Get("limit").empty()) {
      query.limit = config.GetInt("limit");
      // ForEach takes a negative limit as no limit, so one must not get through. Zero is valid and
      // prints nothing.
      if (*query.limit < 0) throw ConfigError("flag --limit: expected a count of zero or more");
    }
    LogStore store(config.Get("db"));
    store.ForEach(query, [](const StoredRecord& r) {
      // The stored record is already JSON and goes in unquoted. Its control characters were
      // escaped when it was parsed, so it holds no raw newline and each record stays on one line.
      std::string line = "{\"receivedAt\":\"" + FormatIsoUtc(r.receivedAtMicros) + "\",\"record\":" + r.json + "}\n";
      std::fwrite(line.data(), 1, line.size(), stdout);
    });
    std::fflush(stdout);
    return 0;
  } catch (const ConfigError& e) {
    std::fprintf(stderr, "log-server query: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "log-server query: %s\n", e.what());
    return 1;
  }
}

}  // namespace server::logs
