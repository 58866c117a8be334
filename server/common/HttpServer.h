#pragma once
// A small HTTP server on libmicrohttpd: exact routes (method + path) to handlers that take a
// request record and return a response value. Handlers run on a pool of worker threads and
// must be thread-safe; while one runs, its connection is suspended, so a handler that waits
// (for a commit, say) never holds up the connections served by the same I/O thread. A route
// whose handler never blocks can run inline instead, on the I/O thread that read the request,
// and skip the two thread hand-offs. Every failure inside a handler, exceptions included,
// becomes a 500 with a JSON error at one boundary; nothing throws past it.
//
// Built in: GET /livez (200 while the process runs), GET /readyz (200 only when the readiness
// check passes), GET /metrics (Prometheus text). Bodies over the limit get 413 before they are
// read whole (Content-Length is checked first; a chunked body is discarded past the limit).
// A request must be in whole within the read timeout of its first byte (at most twice the
// read timeout after the connection went quiet when that byte's moment is not known), however
// steadily its bytes arrive; past that the connection is closed.
//
// Shutdown: BeginShutdown() closes the connections idle between requests and answers 503 with
// "Connection: close" to every request that starts afterwards (new connections included, until
// Stop()); WaitIdle() waits for the requests in flight to be answered; Stop() closes
// everything. The destructor calls Stop().

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "server/common/HttpMessage.h"
#include "server/common/ListenAddress.h"
#include "server/common/Metrics.h"
#include "server/common/RepeatedLog.h"

struct MHD_Daemon;
struct MHD_Connection;

namespace server {

class Config;
class RequestDeadlines;
class WorkerPool;

struct HttpServerOptions {
  ListenAddress listen{"127.0.0.1", 0};
  size_t maxBodyBytes = 1 << 20;
  // A connection idle this long is closed, and so is one whose request (request line, headers
  // and body) is not in this long after it began. 0: neither.
  unsigned readTimeoutSeconds = 10;
  // At the limit, a new connection closes the one that has waited longest for its request
  // (idle or trickling), so slow senders cannot keep the others out.
  unsigned maxConnections = 512;
  unsigned maxConnectionsPerAddress = 64;
  unsigned threads = 8;     // handler threads
  // libmicrohttpd polling threads, which also run the inline routes; 0: one per core.
  unsigned ioThreads = 0;
  // Requests waiting for a free handler thread; beyond this, 429 with Retry-After at once.
  size_t maxQueuedRequests = 256;
  size_t connectionMemoryBytes = 64 * 1024;  // per-connection buffer for headers and reads
  // Cap on the bodies held across all connections at once (being received or handled);
  // a request that would pass it gets 429 with Retry-After. 0: no cap.
  size_t maxPendingBodyBytes = 256u << 20;

  // PEM texts; both set: HTTPS on the listen address instead of plain HTTP.
  std::string tlsCertPem;
  std::string tlsKeyPem;

  // Reads "tls-cert" and "tls-key" (file paths), "listen", "max-body-bytes", "max-pending-body-bytes", "read-timeout",
  // "max-connections", "max-connections-per-address", "threads", "io-threads" and
  // "max-queued-requests" (Config::ServerDefaults()).
  static HttpServerOptions FromConfig(const Config& config);
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

struct RouteOptions {
  // The handler never blocks (no database, no file, no lock held for long): it runs on the
  // I/O thread, which serves other connections meanwhile only once it returns. The worker
  // backlog cap does not apply to it.
  bool runsInline = false;
};

class HttpServer {
 public:
  explicit HttpServer(HttpServerOptions options);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Routes are fixed before Start().
  void Route(std::string method, std::string path, HttpHandler handler, RouteOptions options = {});
  // Called for every GET /readyz; must be thread-safe and quick.
  void SetReadinessCheck(std::function<bool()> check);

  // Binds and starts serving; throws std::runtime_error when the address cannot be bound.
  void Start();
  // The address actually bound (the real port when 0 was asked for).
  ListenAddress BoundAddress() const;
  // The connection limit in force (lowered at Start() when descriptors are short).
  unsigned MaxConnections() const { return _options.maxConnections; }

  void BeginShutdown();
  // Returns false when requests were still in flight after `timeout`.
  bool WaitIdle(std::chrono::milliseconds timeout);
  // Lets the handlers still running finish (their answers are dropped if the connection is
  // gone), then closes every connection.
  void Stop();

  Metrics& GetMetrics() { return _metrics; }
  // For log lines that may repeat without bound (refusals, a failing store): the first is
  // written, the rest summarised once per interval. Flushed by the deadline sweep.
  RepeatedLog& Log() { return _log; }
  // Requests whose body is in and that wait for a handler thread.
  size_t QueuedRequests() const;
  bool Stopping() const { return _stopping.load(); }

 private:
  struct RequestContext;
  struct RouteEntry {
    HttpHandler handler;
    RouteOptions options;
  };
  friend struct HttpServerCallbacks;  // the libmicrohttpd callbacks, in the .cpp
  const RouteEntry* FindRoute(const std::string& path, const std::string& method) const;
  HttpResponse Dispatch(RequestContext& ctx);
  bool Reserve(RequestContext& ctx, size_t bytes);
  static unsigned ConnectionHeadroom(unsigned limit, unsigned ioThreads);
  // Raises the descriptor limit to its ceiling and lowers the connection limit when the
  // descriptors still cannot hold it (with one log line).
  void FitConnectionsToDescriptors(unsigned ioThreads);
  void Release(RequestContext& ctx);

  HttpServerOptions _options;
  RepeatedLog _log;
  std::map<std::string, std::map<std::string, RouteEntry>> _routes;  // path -> method -> handler
  std::function<bool()> _readiness;
  Metrics _metrics;
  MetricCounter& _slowRequestsClosed;
  MetricCounter& _droppedForRoom;
  std::unique_ptr<WorkerPool> _workers;
  std::unique_ptr<RequestDeadlines> _deadlines;
  MHD_Daemon* _daemon = nullptr;
  uint16_t _boundPort = 0;
  std::atomic<bool> _stopping{false};
  std::atomic<size_t> _pendingBodyBytes{0};
  std::mutex _idleMutex;
  std::condition_variable _idle;
  // Guards handing requests to the workers against Stop(): libmicrohttpd must not be
  // stopped while a connection is suspended.
  std::mutex _dispatchMutex;
  std::condition_variable _resumed;
  bool _dispatchClosed = false;
  int _suspended = 0;
};

}  // namespace server
