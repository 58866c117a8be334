#include "server/common/HttpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <gnutls/gnutls.h>
#include <netdb.h>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <microhttpd.h>

#include "server/common/Config.h"
#include "server/common/JsonLog.h"
#include "server/common/RequestDeadlines.h"
#include "server/common/WorkerPool.h"

namespace server {

struct HttpServerCallbacks {
  static MHD_Result OnAccess(void* cls, MHD_Connection* connection, const char* url, const char* method,
                             const char* version, const char* uploadData, size_t* uploadDataSize,
                             void** reqCls);
  static void OnCompleted(void* cls, MHD_Connection* connection, void** reqCls,
                          MHD_RequestTerminationCode toe);
  static void OnConnection(void* cls, MHD_Connection* connection, void** socketContext,
                           MHD_ConnectionNotificationCode toe);
  static void* OnRequestLine(void* cls, const char* uri, MHD_Connection* connection);
  static void OnLibraryLog(void* cls, const char* fmt, va_list ap);
  static MHD_Result Queue(HttpServer* self, MHD_Connection* connection, HttpServer::RequestContext& ctx,
                          const HttpResponse& response);
};

struct HttpServer::RequestContext {
  HttpRequest request;
  const HttpServer::RouteEntry* route = nullptr;  // null: answered 404 or 405
  RequestDeadlines::Entry* connection = nullptr;  // null when the connection is not tracked
  std::chrono::steady_clock::time_point start;
  std::string routeLabel;
  std::string methodLabel;
  int status = 0;
  bool tooLarge = false;
  bool busy = false;
  bool dispatched = false;
  HttpResponse response;  // written by the worker before it resumes the connection
  size_t reserved = 0;    // bytes counted against maxPendingBodyBytes
  bool answered = false;
};

namespace {

// Route label for metrics: the registered path, or one fixed label for anything else so
// that arbitrary paths cannot grow the label set.
constexpr const char* kUnmatchedRoute = "unmatched";

MHD_Result CollectHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
  auto* headers = static_cast<std::map<std::string, std::string>*>(cls);
  std::string name(key ? key : "");
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string v(value ? value : "");
  auto [it, inserted] = headers->emplace(name, v);
  if (!inserted) it->second += ", " + v;  // repeated headers combine as the RFC allows
  return MHD_YES;
}

MHD_Result CollectArgument(void* cls, MHD_ValueKind, const char* key, const char* value) {
  auto* args = static_cast<std::map<std::string, std::string>*>(cls);
  (*args)[key ? key : ""] = value ? value : "";
  return MHD_YES;
}

std::string PeerAddress(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (!info || !info->client_addr) return "";
  char buf[INET6_ADDRSTRLEN] = {0};
  const sockaddr* sa = info->client_addr;
  if (sa->sa_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(sa)->sin_addr, buf, sizeof buf);
  } else if (sa->sa_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(sa)->sin6_addr, buf, sizeof buf);
  }
  return buf;
}

HttpResponse BusyResponse(std::string_view message = "too many request bodies in progress, retry later") {
  HttpResponse r = HttpResponse::Error(429, message);
  r.headers.emplace_back("Retry-After", "1");
  return r;
}

std::string MethodLabel(const std::string& method) {
  for (const char* known : {"GET", "HEAD", "POST", "PUT", "DELETE", "PATCH", "OPTIONS"}) {
    if (method == known) return method;
  }
  return "OTHER";
}

RequestDeadlines::Entry* DeadlineOf(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
  return info ? static_cast<RequestDeadlines::Entry*>(info->socket_context) : nullptr;
}

// What the request framing allows: one Content-Length, or Transfer-Encoding "chunked" alone.
// A second length, or a length beside chunked coding, is how a request is smuggled past a
// proxy that reads the framing differently; a coding other than chunked leaves the body's end
// unknown. All are refused and the connection closed.
struct FramingHeaders {
  int contentLengths = 0;
  int transferEncodings = 0;
  std::string transferEncoding;
};

MHD_Result CountFraming(void* cls, MHD_ValueKind, const char* key, const char* value) {
  auto* f = static_cast<FramingHeaders*>(cls);
  std::string_view name(key ? key : "");
  auto is = [&](std::string_view want) {
    return name.size() == want.size() &&
           std::equal(name.begin(), name.end(), want.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  };
  if (is("content-length")) ++f->contentLengths;
  if (is("transfer-encoding")) {
    ++f->transferEncodings;
    f->transferEncoding = value ? value : "";
  }
  return MHD_YES;
}

std::optional<std::string> FramingFault(MHD_Connection* connection) {
  FramingHeaders f;
  MHD_get_connection_values(connection, MHD_HEADER_KIND, &CountFraming, &f);
  if (f.contentLengths > 1) return "header Content-Length: given more than once";
  if (f.transferEncodings > 1) return "header Transfer-Encoding: given more than once";
  if (f.transferEncodings == 1) {
    if (f.contentLengths) return "headers Content-Length and Transfer-Encoding: only one may frame the body";
    std::string coding = f.transferEncoding;
    std::transform(coding.begin(), coding.end(), coding.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    while (!coding.empty() && (coding.back() == ' ' || coding.back() == '\t')) coding.pop_back();
    while (!coding.empty() && (coding.front() == ' ' || coding.front() == '\t')) coding.erase(0, 1);
    if (coding != "chunked") return "header Transfer-Encoding: only chunked is accepted";
  }
  return std::nullopt;
}

std::string RawAnswer(int status, std::string_view reason, std::string_view message) {
  std::string body = HttpResponse::Error(status, message).body;
  return "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) +
         "\r\nConnection: close\r\nContent-Type: application/json\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Writes all of `data` on the connection at once: through its TLS session when it has one
// (the socket carries records then), else on the socket.
bool SendWhole(const RequestDeadlines::Entry& e, std::string_view data) {
  if (e.tlsSession) {
    auto session = static_cast<gnutls_session_t>(e.tlsSession);
    ssize_t sent = gnutls_record_send(session, data.data(), data.size());
    // A close alert after the answer, as a TLS peer expects before the end of the stream.
    if (sent == static_cast<ssize_t>(data.size())) gnutls_bye(session, GNUTLS_SHUT_WR);
    return sent == static_cast<ssize_t>(data.size());
  }
  return send(e.fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT) ==
         static_cast<ssize_t>(data.size());
}

}  // namespace

void HttpServerCallbacks::OnLibraryLog(void* cls, const char* fmt, va_list ap) {
  auto* self = static_cast<HttpServer*>(cls);
  char buf[512];
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  std::string text(buf);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // The library logs why it refuses a request's headers, then that it answers with an error.
  // Its answer repeats the status line and headers, so a clean one goes out instead.
  thread_local std::string headerFault;
  unsigned status = 0;
  if (std::sscanf(text.c_str(), "Error processing request (HTTP response code is %u", &status) == 1) {
    std::string fault;
    fault.swap(headerFault);
    auto answered = [&] {
      const std::string answer =
          RawAnswer(static_cast<int>(status), status == 413 ? "Content Too Large" : "Bad Request", fault);
      return self->_deadlines->AnswerInsteadOfLibrary(
          [&](const RequestDeadlines::Entry& e) { return SendWhole(e, answer); });
    };
    if (!fault.empty() && answered()) {
      self->_log.Warn("request refused", {{"status", status}, {"error", fault}});
      return;
    }
  } else if (text.find("`Content-Length'") != std::string::npos ||
             text.find("'Content-Length'") != std::string::npos) {
    headerFault = "header Content-Length: expected a single decimal byte count";
  } else if (text.find("without `Host'") != std::string::npos) {
    headerFault = "header Host: required in HTTP/1.1";
  }
  // Keyed by the text, so a flood of one condition (the connection limit reached, say) is
  // summarised while a different one still gets its own first line.
  // Quoted parts (paths, values) are left out of the key: they come from clients.
  self->_log.Warn("http layer: " + text.substr(0, text.find_first_of("`'")), {{"detail", text}});
}

namespace {}  // namespace

HttpServerOptions HttpServerOptions::FromConfig(const Config& config) {
  HttpServerOptions o;
  auto listen = ListenAddress::Parse(config.Get("listen"));
  if (!listen) throw ConfigError("setting 'listen': expected HOST:PORT, got '" + config.Get("listen") + "'");
  o.listen = *listen;
  auto positive = [&](const char* key) {
    int64_t v = config.GetInt(key);
    if (v <= 0) throw ConfigError(std::string("setting '") + key + "': expected a positive integer");
    return v;
  };
  o.maxBodyBytes = static_cast<size_t>(positive("max-body-bytes"));
  int64_t pending = config.GetInt("max-pending-body-bytes");
  if (pending < 0) throw ConfigError("setting 'max-pending-body-bytes': expected 0 (no cap) or a byte count");
  o.maxPendingBodyBytes = static_cast<size_t>(pending);
  o.readTimeoutSeconds = static_cast<unsigned>(positive("read-timeout"));
  o.maxConnections = static_cast<unsigned>(positive("max-connections"));
  o.maxConnectionsPerAddress = static_cast<unsigned>(positive("max-connections-per-address"));
  o.threads = static_cast<unsigned>(positive("threads"));
  int64_t ioThreads = config.GetInt("io-threads");
  if (ioThreads < 0 || ioThreads > 1024) {
    throw ConfigError("setting 'io-threads': expected 0 (one per core) or a thread count up to 1024");
  }
  o.ioThreads = static_cast<unsigned>(ioThreads);
  o.maxQueuedRequests = static_cast<size_t>(positive("max-queued-requests"));
  if (config.Has("tls-cert") && config.Has("tls-key")) {
    const std::string& cert = config.Get("tls-cert");
    const std::string& key = config.Get("tls-key");
    if (cert.empty() != key.empty())
      throw ConfigError("settings 'tls-cert' and 'tls-key': give both or neither");
    auto read = [](const char* setting, const std::string& path) {
      std::ifstream in(path, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      if (!in || text.str().find("-----BEGIN") == std::string::npos) {
        throw ConfigError(std::string("setting '") + setting + "': " + path +
                          ": cannot be read as a PEM file");
      }
      return text.str();
    };
    if (!cert.empty()) {
      o.tlsCertPem = read("tls-cert", cert);
      o.tlsKeyPem = read("tls-key", key);
    }
  }
  return o;
}

HttpServer::HttpServer(HttpServerOptions options)
    : _options(std::move(options)),
      _slowRequestsClosed(
          _metrics.Counter("http_slow_requests_closed_total",
                           "Connections closed because their request did not arrive in time.")),
      _droppedForRoom(_metrics.Counter(
          "http_connections_dropped_for_room_total",
          "Connections waiting for a request closed to make room at the connection limit.")) {
  constexpr RouteOptions kInline{.runsInline = true};
  Route(
      "GET", "/livez", [](const HttpRequest&) { return HttpResponse::Json(200, R"({"status":"ok"})"); },
      kInline);
  // The readiness check may touch a database, so it waits on a worker like any blocking handler.
  Route("GET", "/readyz", [this](const HttpRequest&) {
    bool ready = !_stopping.load() && (!_readiness || _readiness());
    return ready ? HttpResponse::Json(200, R"({"status":"ready"})")
                 : HttpResponse::Json(503, R"({"status":"not ready"})");
  });
  Route(
      "GET", "/metrics",
      [this](const HttpRequest&) {
        HttpResponse r = HttpResponse::Text(200, _metrics.Render());
        r.contentType = "text/plain; version=0.0.4; charset=utf-8";
        return r;
      },
      kInline);
  _metrics.Gauge("http_requests_queued", "Requests waiting for a handler thread.",
                 [this] { return static_cast<double>(QueuedRequests()); });
}

HttpServer::~HttpServer() {
  Stop();
}

void HttpServer::Route(std::string method, std::string path, HttpHandler handler, RouteOptions options) {
  _routes[std::move(path)][std::move(method)] = RouteEntry{std::move(handler), options};
}

const HttpServer::RouteEntry* HttpServer::FindRoute(const std::string& path,
                                                    const std::string& method) const {
  auto pathIt = _routes.find(path);
  if (pathIt == _routes.end()) return nullptr;
  auto methodIt = pathIt->second.find(method);
  return methodIt == pathIt->second.end() ? nullptr : &methodIt->second;
}

void HttpServer::SetReadinessCheck(std::function<bool()> check) {
  _readiness = std::move(check);
}

void HttpServer::Start() {
  if (_daemon) return;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV | AI_PASSIVE;
  addrinfo* result = nullptr;
  std::string port = std::to_string(_options.listen.port);
  if (int rc = getaddrinfo(_options.listen.host.c_str(), port.c_str(), &hints, &result); rc != 0 || !result) {
    throw std::runtime_error("cannot resolve listen host '" + _options.listen.host +
                             "': " + gai_strerror(rc));
  }
  sockaddr_storage addr{};
  std::memcpy(&addr, result->ai_addr, result->ai_addrlen);
  bool ipv6 = result->ai_family == AF_INET6;
  freeaddrinfo(result);

  unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_AUTO | MHD_USE_ITC | MHD_USE_ERROR_LOG |
                   MHD_ALLOW_SUSPEND_RESUME;
  if (ipv6) flags |= MHD_USE_IPv6;
  const bool tls = !_options.tlsCertPem.empty();
  if (tls) {
    if (MHD_is_feature_supported(MHD_FEATURE_TLS) != MHD_YES) {
      throw std::runtime_error("HTTPS was asked for, but this libmicrohttpd has no TLS support");
    }
    flags |= MHD_USE_TLS;
  }
  MHD_OptionItem tlsOptions[] = {
      {tls ? MHD_OPTION_HTTPS_MEM_KEY : MHD_OPTION_END, 0, const_cast<char*>(_options.tlsKeyPem.c_str())},
      {MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char*>(_options.tlsCertPem.c_str())},
      {MHD_OPTION_END, 0, nullptr}};
  // The workers exist before the first request can arrive.
  _workers = std::make_unique<WorkerPool>(std::max(1u, _options.threads));
  _deadlines = std::make_unique<RequestDeadlines>(
      std::chrono::seconds(_options.readTimeoutSeconds), [this](size_t closed) {
        if (closed > 0) {
          _slowRequestsClosed.Add(closed);
          _log.Warn("requests too slow, connections closed",
                    {{"connections", closed}, {"seconds", _options.readTimeoutSeconds}});
        }
        if (size_t evicted = _deadlines->TakeEvicted()) {
          _droppedForRoom.Add(evicted);
          _log.Warn("connection limit reached, the connections waiting longest for a request were closed",
                    {{"connections", evicted}, {"limit", _options.maxConnections}});
        }
        _log.Flush();
      });
  // Inline routes run on these threads, so there is one per core unless told otherwise.
  unsigned ioThreads =
      _options.ioThreads ? _options.ioThreads : std::max(1u, std::thread::hardware_concurrency());
  FitConnectionsToDescriptors(ioThreads);
  // Past the limit a new connection makes room (RequestDeadlines::Opened); the library's own
  // cap sits above it so that the connection being dropped and the one taking its place fit.
  const unsigned hardLimit = _options.maxConnections + ConnectionHeadroom(_options.maxConnections, ioThreads);
  // The port is given as well as the address so that the library's own messages name it.
  _daemon = MHD_start_daemon(
      flags, _options.listen.port, nullptr, nullptr, &HttpServerCallbacks::OnAccess, this,
      MHD_OPTION_EXTERNAL_LOGGER, &HttpServerCallbacks::OnLibraryLog, this, MHD_OPTION_SOCK_ADDR,
      reinterpret_cast<sockaddr*>(&addr), MHD_OPTION_THREAD_POOL_SIZE, ioThreads, MHD_OPTION_CONNECTION_LIMIT,
      hardLimit, MHD_OPTION_PER_IP_CONNECTION_LIMIT, _options.maxConnectionsPerAddress,
      MHD_OPTION_CONNECTION_TIMEOUT, _options.readTimeoutSeconds, MHD_OPTION_CONNECTION_MEMORY_LIMIT,
      _options.connectionMemoryBytes, MHD_OPTION_NOTIFY_COMPLETED, &HttpServerCallbacks::OnCompleted, this,
      MHD_OPTION_NOTIFY_CONNECTION, &HttpServerCallbacks::OnConnection, this, MHD_OPTION_URI_LOG_CALLBACK,
      &HttpServerCallbacks::OnRequestLine, this, MHD_OPTION_STRICT_FOR_CLIENT, 1, MHD_OPTION_ARRAY,
      tlsOptions, MHD_OPTION_END);
  if (!_daemon) {
    int err = errno;
    _workers.reset();
    _deadlines.reset();
    throw std::runtime_error("cannot listen on " + _options.listen.ToString() + ": " + std::strerror(err) +
                             (tls ? " (or the TLS certificate and key were refused)" : ""));
  }
  const MHD_DaemonInfo* info = MHD_get_daemon_info(_daemon, MHD_DAEMON_INFO_BIND_PORT);
  _boundPort = info ? info->port : _options.listen.port;
  _deadlines->StartSweeping();
}

unsigned HttpServer::ConnectionHeadroom(unsigned limit, unsigned ioThreads) {
  return std::max(8 * ioThreads, limit / 4);
}

void HttpServer::FitConnectionsToDescriptors(unsigned ioThreads) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  // The soft limit may go up to the hard one without privileges.
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  // Besides connections: the listener, an event and a wake-up pair per I/O thread, database
  // connections, log and data files.
  const rlim_t reserved = 64 + 4 * static_cast<rlim_t>(ioThreads);
  const rlim_t wanted = _options.maxConnections + ConnectionHeadroom(_options.maxConnections, ioThreads);
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted + reserved) return;
  rlim_t floor = ioThreads + ConnectionHeadroom(ioThreads, ioThreads);
  rlim_t room = limit.rlim_cur > reserved + floor ? limit.rlim_cur - reserved : floor;
  unsigned fitted = static_cast<unsigned>(room);
  while (fitted > ioThreads && fitted + ConnectionHeadroom(fitted, ioThreads) > room) --fitted;
  JsonLog::Warn("file-descriptor limit below the connection limit; connection limit lowered to fit",
                {{"fdLimit", static_cast<uint64_t>(limit.rlim_cur)},
                 {"maxConnections", _options.maxConnections},
                 {"lowered", fitted}});
  _options.maxConnections = fitted;
  _options.maxConnectionsPerAddress = std::min(_options.maxConnectionsPerAddress, fitted);
}

size_t HttpServer::QueuedRequests() const {
  return _workers ? _workers->Backlog() : 0;
}

ListenAddress HttpServer::BoundAddress() const {
  return ListenAddress{_options.listen.host, _boundPort};
}

void HttpServer::BeginShutdown() {
  if (_stopping.exchange(true) || !_daemon) return;
  // The listener stays open until Stop(): a request arriving meanwhile gets 503 with
  // "Connection: close" rather than a reset. Connections idle between requests are closed now;
  // the rest close after their answer, which says so.
  size_t idle = _deadlines->CloseIdle();
  JsonLog::Info("stopping: idle connections closed", {{"connections", idle}});
}

bool HttpServer::WaitIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(_idleMutex);
  return _idle.wait_for(lock, timeout, [this] { return _metrics.InFlight() <= 0; });
}

void HttpServer::Stop() {
  if (!_daemon) return;
  BeginShutdown();
  // Every suspended connection is resumed by its job, and libmicrohttpd must see them all
  // resumed before it stops; requests that reach the end of their body from now on get 503.
  {
    std::unique_lock lock(_dispatchMutex);
    _dispatchClosed = true;
    _resumed.wait(lock, [this] { return _suspended == 0; });
  }
  _workers->Stop();
  MHD_stop_daemon(_daemon);  // reports every connection closed, so no entry is left behind
  _daemon = nullptr;
  _deadlines->StopSweeping();
  _deadlines.reset();
  _workers.reset();
}

MHD_Result HttpServerCallbacks::OnAccess(void* cls, MHD_Connection* connection, const char* url,
                                         const char* method, const char*, const char* uploadData,
                                         size_t* uploadDataSize, void** reqCls) {
  using RequestContext = HttpServer::RequestContext;
  auto* self = static_cast<HttpServer*>(cls);
  auto* ctx = static_cast<RequestContext*>(*reqCls);
  if (!ctx) {
    ctx = new RequestContext;
    *reqCls = ctx;
    ctx->start = std::chrono::steady_clock::now();
    self->_metrics.RequestStarted();
    ctx->request.method = method ? method : "";
    ctx->request.path = url ? url : "";
    MHD_get_connection_values(connection, MHD_HEADER_KIND, &CollectHeader, &ctx->request.headers);
    MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &CollectArgument, &ctx->request.query);
    ctx->request.peer = PeerAddress(connection);
    ctx->routeLabel = self->_routes.count(ctx->request.path) ? ctx->request.path : kUnmatchedRoute;
    ctx->route = self->FindRoute(ctx->request.path, ctx->request.method);
    ctx->connection = DeadlineOf(connection);
    ctx->methodLabel = MethodLabel(ctx->request.method);

    if (ctx->connection) RequestDeadlines::HeadersIn(*ctx->connection);

    if (auto fault = FramingFault(connection)) {
      HttpResponse refused = HttpResponse::Error(400, *fault);
      refused.headers.emplace_back(MHD_HTTP_HEADER_CONNECTION, "close");
      self->_log.Warn("request refused", {{"status", 400}, {"error", *fault}});
      return Queue(self, connection, *ctx, refused);
    }
    if (self->_stopping.load()) {
      return Queue(self, connection, *ctx, HttpResponse::Error(503, "the service is shutting down"));
    }
    if (auto length = ctx->request.Header("content-length")) {
      unsigned long long n = std::strtoull(std::string(*length).c_str(), nullptr, 10);
      if (n > self->_options.maxBodyBytes) {
        return Queue(self, connection, *ctx,
                     HttpResponse::Error(413, "request body exceeds " +
                                                  std::to_string(self->_options.maxBodyBytes) + " bytes"));
      }
      if (!self->Reserve(*ctx, static_cast<size_t>(n))) return Queue(self, connection, *ctx, BusyResponse());
      ctx->request.body.reserve(static_cast<size_t>(n));
    }
    return MHD_YES;
  }
  if (ctx->answered) {
    *uploadDataSize = 0;
    return MHD_YES;
  }
  if (*uploadDataSize != 0) {
    // The idle timeout closes a silent connection; this closes one that trickles its body
    // to hold a connection open (the sweep catches it too, but only between its rounds).
    // Refusing the data closes the connection.
    if (ctx->connection && self->_deadlines->Expired(*ctx->connection)) {
      self->_log.Warn("request body too slow, connection closed",
                      {{"route", ctx->routeLabel}, {"seconds", self->_options.readTimeoutSeconds}});
      return MHD_NO;
    }
    size_t grown = ctx->request.body.size() + *uploadDataSize;
    if (!ctx->tooLarge && !ctx->busy) {
      if (grown > self->_options.maxBodyBytes) {
        ctx->tooLarge = true;
      } else if (grown > ctx->reserved && !self->Reserve(*ctx, grown - ctx->reserved)) {
        ctx->busy = true;
      }
    }
    if (ctx->tooLarge || ctx->busy) {
      // Keep reading to the end so the answer can be sent, but hold none of it.
      self->Release(*ctx);
      ctx->request.body.clear();
      ctx->request.body.shrink_to_fit();
    } else {
      ctx->request.body.append(uploadData, *uploadDataSize);
    }
    *uploadDataSize = 0;
    return MHD_YES;
  }
  if (ctx->busy) return Queue(self, connection, *ctx, BusyResponse());
  if (ctx->tooLarge) {
    return Queue(self, connection, *ctx,
                 HttpResponse::Error(
                     413, "request body exceeds " + std::to_string(self->_options.maxBodyBytes) + " bytes"));
  }
  if (ctx->dispatched) return Queue(self, connection, *ctx, ctx->response);  // called again after the resume
  if (ctx->connection) RequestDeadlines::RequestIn(*ctx->connection);
  if (!ctx->route || ctx->route->options.runsInline) {
    HttpResponse response = self->Dispatch(*ctx);
    ctx->request.body.clear();
    ctx->request.body.shrink_to_fit();
    self->Release(*ctx);
    return Queue(self, connection, *ctx, response);
  }
  // The connection stays suspended (no callbacks, no timeout) until its handler is done; the
  // context lives until the request completes, which cannot happen while suspended.
  {
    std::lock_guard lock(self->_dispatchMutex);
    if (self->_dispatchClosed) {
      return Queue(self, connection, *ctx, HttpResponse::Error(503, "the service is shutting down"));
    }
    if (self->_workers->Backlog() >= self->_options.maxQueuedRequests) {
      return Queue(self, connection, *ctx, BusyResponse("every handler is busy, retry later"));
    }
    ++self->_suspended;  // counted before the suspend, so Stop() waits for the resume
  }
  ctx->dispatched = true;
  MHD_suspend_connection(connection);
  self->_workers->Post([self, ctx, connection] {
    ctx->response = self->Dispatch(*ctx);
    // The body is done with once handled; its budget goes back before the answer is sent.
    ctx->request.body.clear();
    ctx->request.body.shrink_to_fit();
    self->Release(*ctx);
    MHD_resume_connection(connection);
    std::lock_guard lock(self->_dispatchMutex);
    --self->_suspended;
    self->_resumed.notify_all();
  });
  return MHD_YES;
}

bool HttpServer::Reserve(RequestContext& ctx, size_t bytes) {
  if (_options.maxPendingBodyBytes == 0) {
    ctx.reserved += bytes;
    return true;
  }
  size_t current = _pendingBodyBytes.load();
  do {
    if (current + bytes > _options.maxPendingBodyBytes) return false;
  } while (!_pendingBodyBytes.compare_exchange_weak(current, current + bytes));
  ctx.reserved += bytes;
  return true;
}

void HttpServer::Release(RequestContext& ctx) {
  if (_options.maxPendingBodyBytes != 0) _pendingBodyBytes.fetch_sub(ctx.reserved);
  ctx.reserved = 0;
}

HttpResponse HttpServer::Dispatch(RequestContext& ctx) {
  if (!ctx.route) {
    auto pathIt = _routes.find(ctx.request.path);
    if (pathIt == _routes.end()) return HttpResponse::Error(404, "no such route");
    HttpResponse r = HttpResponse::Error(405, "method not allowed");
    std::string allow;
    for (const auto& [m, h] : pathIt->second) allow += (allow.empty() ? "" : ", ") + m;
    r.headers.emplace_back("Allow", allow);
    return r;
  }
  try {
    return ctx.route->handler(ctx.request);
  } catch (const std::exception& e) {
    _log.Error("handler failed", {{"route", ctx.routeLabel}, {"error", e.what()}});
  } catch (...) {
    _log.Error("handler failed", {{"route", ctx.routeLabel}, {"error", "unknown exception"}});
  }
  return HttpResponse::Error(500, "internal error");
}

MHD_Result HttpServerCallbacks::Queue(HttpServer* self, MHD_Connection* connection,
                                      HttpServer::RequestContext& ctx, const HttpResponse& response) {
  ctx.answered = true;
  // An answer given before the body is in ends the request: it is sent, then the connection
  // closes, so only the idle timeout applies while it goes out.
  if (ctx.connection) RequestDeadlines::RequestIn(*ctx.connection);
  ctx.status = response.status;
  MHD_Response* r = MHD_create_response_from_buffer(
      response.body.size(), const_cast<char*>(response.body.data()), MHD_RESPMEM_MUST_COPY);
  if (!r) return MHD_NO;
  MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_TYPE, response.contentType.c_str());
  for (const auto& [name, value] : response.headers) MHD_add_response_header(r, name.c_str(), value.c_str());
  bool closes = std::any_of(response.headers.begin(), response.headers.end(),
                            [](const auto& h) { return h.first == MHD_HTTP_HEADER_CONNECTION; });
  if (self->_stopping.load() && !closes) MHD_add_response_header(r, MHD_HTTP_HEADER_CONNECTION, "close");
  MHD_Result rc = MHD_queue_response(connection, static_cast<unsigned>(response.status), r);
  MHD_destroy_response(r);
  return rc;
}

void HttpServerCallbacks::OnCompleted(void* cls, MHD_Connection*, void** reqCls, MHD_RequestTerminationCode) {
  auto* self = static_cast<HttpServer*>(cls);
  auto* ctx = static_cast<HttpServer::RequestContext*>(*reqCls);
  if (!ctx) return;
  *reqCls = nullptr;
  // A kept-alive connection now waits for its next request.
  if (ctx->connection) {
    ctx->connection->answeredOne = true;
    self->_deadlines->Receiving(*ctx->connection);
    // Answered in whole while stopping: it would only sit idle, so it closes now.
    if (self->_stopping.load()) shutdown(ctx->connection->fd, SHUT_RDWR);
  }
  self->Release(*ctx);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - ctx->start).count();
  // Status 0 marks a request whose connection ended before it was answered.
  self->_metrics.RequestFinished(ctx->routeLabel, ctx->methodLabel, ctx->status, seconds);
  delete ctx;
  std::lock_guard lock(self->_idleMutex);
  self->_idle.notify_all();
}

void HttpServerCallbacks::OnConnection(void* cls, MHD_Connection* connection, void** socketContext,
                                       MHD_ConnectionNotificationCode toe) {
  auto* self = static_cast<HttpServer*>(cls);
  if (toe == MHD_CONNECTION_NOTIFY_STARTED) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    if (info) *socketContext = self->_deadlines->Opened(info->connect_fd, self->_options.maxConnections);
  } else if (toe == MHD_CONNECTION_NOTIFY_CLOSED) {
    self->_deadlines->Closed(static_cast<RequestDeadlines::Entry*>(*socketContext));
    *socketContext = nullptr;
  }
}

void* HttpServerCallbacks::OnRequestLine(void* cls, const char*, MHD_Connection* connection) {
  auto* self = static_cast<HttpServer*>(cls);
  if (RequestDeadlines::Entry* entry = DeadlineOf(connection)) {
    // The handshake is done once a request line is read.
    if (!entry->tlsSession && !self->_options.tlsCertPem.empty()) {
      const MHD_ConnectionInfo* info =
          MHD_get_connection_info(connection, MHD_CONNECTION_INFO_GNUTLS_SESSION);
      if (info) entry->tlsSession = info->tls_session;
    }
    self->_deadlines->RequestLineIn(*entry);
  }
  return nullptr;
}

}  // namespace server
