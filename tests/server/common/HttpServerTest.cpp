#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include "server/common/HttpServer.h"
#include "server/common/JsonLog.h"
#include "tests/server/support/HttpClient.h"
#include "tests/server/support/Subprocess.h"

namespace server {
namespace {

using test::HttpClient;

class HttpServerTest : public ::testing::Test {
 protected:
  void StartServer(HttpServerOptions options = {}) {
    http = std::make_unique<HttpServer>(options);
    http->Route("GET", "/hello", [](const HttpRequest& r) {
      return HttpResponse::Json(
          200, "{\"peer\":\"" + r.peer + "\",\"q\":\"" + (r.query.count("q") ? r.query.at("q") : "") + "\"}");
    });
    http->Route("POST", "/echo", [](const HttpRequest& r) {
      HttpResponse out =
          HttpResponse::Text(201, std::string(r.Header("X-Thing").value_or("")) + ":" + r.body);
      out.headers.emplace_back("X-Reply", "yes");
      return out;
    });
    http->Route("GET", "/throw",
                [](const HttpRequest&) -> HttpResponse { throw std::runtime_error("boom"); });
    http->Route("GET", "/throw-int", [](const HttpRequest&) -> HttpResponse { throw 42; });
    http->Route("GET", "/slow", [this](const HttpRequest&) {
      slowEntered.set_value();
      releaseSlow.get_future().wait();
      return HttpResponse::Json(200, "{\"done\":true}");
    });
    http->Route(
        "GET", "/inline",
        [](const HttpRequest& r) { return HttpResponse::Json(200, "{\"q\":\"" + r.query.at("q") + "\"}"); },
        RouteOptions{.runsInline = true});
    http->Route(
        "GET", "/inline-throw", [](const HttpRequest&) -> HttpResponse { throw std::runtime_error("boom"); },
        RouteOptions{.runsInline = true});
    http->SetReadinessCheck([this] { return ready.load(); });
    http->Start();
    base = "http://127.0.0.1:" + std::to_string(http->BoundAddress().port);
  }

  std::unique_ptr<HttpServer> http;
  std::string base;
  std::atomic<bool> ready{true};
  std::promise<void> slowEntered, releaseSlow;
};

TEST_F(HttpServerTest, RoutesRequestsAndAnswersUnknownOnes) {
  StartServer();
  HttpClient client;
  auto hello = client.Get(base + "/hello?q=a%20b");
  EXPECT_EQ(hello.status, 200);
  EXPECT_EQ(hello.body, R"({"peer":"127.0.0.1","q":"a b"})");
  EXPECT_EQ(hello.headers["content-type"], "application/json");

  auto echo = client.Post(base + "/echo", "payload", {"X-Thing: t1"});
  EXPECT_EQ(echo.status, 201);
  EXPECT_EQ(echo.body, "t1:payload");
  EXPECT_EQ(echo.headers["x-reply"], "yes");

  EXPECT_EQ(client.Get(base + "/nope").status, 404);
  auto wrongMethod = client.Post(base + "/hello", "");
  EXPECT_EQ(wrongMethod.status, 405);
  EXPECT_EQ(wrongMethod.headers["allow"], "GET");
}

TEST_F(HttpServerTest, HandlerFailuresBecome500AndTheServerCarriesOn) {
  StartServer();
  HttpClient client;
  for (const char* path : {"/throw", "/throw-int"}) {
    auto r = client.Get(base + path);
    EXPECT_EQ(r.status, 500) << path;
    EXPECT_EQ(r.body, R"({"error":"internal error"})") << path;
  }
  EXPECT_EQ(client.Get(base + "/hello").status, 200);
}

TEST_F(HttpServerTest, BodiesOverTheLimitGet413) {
  HttpServerOptions options;
  options.maxBodyBytes = 1000;
  StartServer(options);
  HttpClient client;
  EXPECT_EQ(client.Post(base + "/echo", std::string(1000, 'a')).status, 201);
  auto declared = client.Post(base + "/echo", std::string(5000, 'a'));
  EXPECT_EQ(declared.status, 413);
  EXPECT_NE(declared.body.find("1000 bytes"), std::string::npos);
  // Without a length the body is discarded once it passes the limit.
  auto chunked = client.Post(base + "/echo", std::string(5000, 'a'), {"Transfer-Encoding: chunked"});
  EXPECT_EQ(chunked.status, 413);
  EXPECT_EQ(client.Get(base + "/hello").status, 200);
}

TEST_F(HttpServerTest, RequestsBeyondTheHandlerBacklogGet429) {
  HttpServerOptions options;
  options.threads = 1;
  options.maxQueuedRequests = 1;
  StartServer(options);
  auto slow = std::async(std::launch::async, [&] { return HttpClient().Get(base + "/slow"); });
  slowEntered.get_future().wait();  // the only handler thread is taken
  auto waiting = std::async(std::launch::async, [&] { return HttpClient().Get(base + "/hello"); });
  while (http->QueuedRequests() < 1) std::this_thread::yield();
  auto refused = HttpClient().Get(base + "/hello");
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.headers["retry-after"], "1");
  releaseSlow.set_value();
  EXPECT_EQ(slow.get().status, 200);
  EXPECT_EQ(waiting.get().status, 200);
}

TEST_F(HttpServerTest, InlineRoutesAnswerWhileEveryWorkerIsTaken) {
  HttpServerOptions options;
  options.threads = 1;
  options.maxQueuedRequests = 1;
  StartServer(options);
  auto slow = std::async(std::launch::async, [&] { return HttpClient().Get(base + "/slow"); });
  slowEntered.get_future().wait();
  auto waiting = std::async(std::launch::async, [&] { return HttpClient().Get(base + "/hello"); });
  while (http->QueuedRequests() < 1) std::this_thread::yield();
  // The worker is busy and its queue full: a pooled route is refused, inline ones are not.
  HttpClient client;
  EXPECT_EQ(client.Get(base + "/hello").status, 429);
  auto inlined = client.Get(base + "/inline?q=x");
  EXPECT_EQ(inlined.status, 200);
  EXPECT_EQ(inlined.body, R"({"q":"x"})");
  EXPECT_EQ(client.Get(base + "/livez").status, 200);
  EXPECT_EQ(client.Get(base + "/metrics").status, 200);
  EXPECT_EQ(client.Get(base + "/nope").status, 404);
  auto failed = client.Get(base + "/inline-throw");
  EXPECT_EQ(failed.status, 500);
  EXPECT_EQ(failed.body, R"({"error":"internal error"})");
  EXPECT_EQ(client.Post(base + "/inline", "").status, 405);
  releaseSlow.set_value();
  EXPECT_EQ(slow.get().status, 200);
  EXPECT_EQ(waiting.get().status, 200);
}

int ConnectTo(uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// True once the peer has closed: a read sees the end of the stream or an error.
bool PeerClosed(int fd) {
  pollfd p{fd, POLLIN, 0};
  char buf[512];
  return poll(&p, 1, 0) > 0 && recv(fd, buf, sizeof buf, MSG_DONTWAIT) <= 0;
}

TEST_F(HttpServerTest, RequestHeadersTrickledPastTheReadTimeoutAreCutOffWhileOthersAreServed) {
  HttpServerOptions options;
  options.readTimeoutSeconds = 2;
  options.maxConnections = 1024;
  options.maxConnectionsPerAddress = 1024;
  StartServer(options);
  const uint16_t port = http->BoundAddress().port;
  // Half send their request line at once and trickle the headers: the deadline runs from that
  // line. The other half trickle the request line too, so its moment is never seen: they are
  // cut off after twice the timeout at the latest.
  struct Slow {
    int fd;
    std::string text;
    size_t sent = 0;
    double closedAfter = -1;
  };
  const std::string headers = "Host: x\r\nX-Padding: " + std::string(200, 'p') + "\r\n\r\n";
  std::vector<Slow> slow;
  for (int i = 0; i < 500; ++i) {
    int fd = ConnectTo(port);
    ASSERT_GE(fd, 0) << "connection " << i;
    slow.push_back({fd, "GET /hello HTTP/1.1\r\n" + headers});
    if (i % 2 == 0) {
      std::string line = "GET /hello HTTP/1.1\r\n";
      ASSERT_EQ(send(fd, line.data(), line.size(), MSG_NOSIGNAL), static_cast<ssize_t>(line.size()));
      slow.back().sent = line.size();
    }
  }
  // A client that connects early and stays quiet for most of the timeout still gets its
  // answer when its request then arrives at once.
  int patient = ConnectTo(port);
  ASSERT_GE(patient, 0);
  bool patientSent = false;
  std::string patientReply;

  auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  size_t open = slow.size();
  HttpClient client;
  int answered = 0, asked = 0;
  // One byte per connection every half second: never idle for the timeout, never done.
  for (int tick = 0; tick < 20 && open > 0; ++tick) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (Slow& s : slow) {
      if (s.closedAfter >= 0) continue;
      bool closed = PeerClosed(s.fd) ||
                    (s.sent < s.text.size() && send(s.fd, s.text.data() + s.sent, 1, MSG_NOSIGNAL) < 0);
      if (closed) {
        s.closedAfter = elapsed();
        --open;
      } else if (s.sent < s.text.size()) {
        ++s.sent;
      }
    }
    ++asked;
    if (client.Get(base + "/hello").status == 200) ++answered;
    if (!patientSent && elapsed() > 1.4) {
      std::string request = "GET /inline?q=late HTTP/1.1\r\nHost: x\r\n\r\n";
      patientSent =
          send(patient, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
    }
    pollfd p{patient, POLLIN, 0};
    char buf[1024];
    ssize_t n = 0;
    if (patientSent && poll(&p, 1, 0) > 0 && (n = recv(patient, buf, sizeof buf, MSG_DONTWAIT)) > 0) {
      patientReply.append(buf, static_cast<size_t>(n));
    }
  }
  for (Slow& s : slow) close(s.fd);
  close(patient);

  EXPECT_EQ(open, 0u) << "slow connections still open after " << elapsed() << " s";
  EXPECT_EQ(answered, asked) << "ordinary requests must be answered meanwhile";
  EXPECT_NE(patientReply.find("200 OK"), std::string::npos) << patientReply;
  double lineFirstWorst = 0, allTrickledWorst = 0;
  for (size_t i = 0; i < slow.size(); ++i) {
    double& worst = i % 2 == 0 ? lineFirstWorst : allTrickledWorst;
    worst = std::max(worst, slow[i].closedAfter < 0 ? 1e9 : slow[i].closedAfter);
  }
  EXPECT_LT(lineFirstWorst, 3.5);
  EXPECT_LT(allTrickledWorst, 5.5);
  EXPECT_NE(client.Get(base + "/metrics").body.find("http_slow_requests_closed_total 500"),
            std::string::npos);
}

// A connection from a loopback address of its own (127.0.0.x), as from another host.
int ConnectFrom(uint32_t from, uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(from);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd >= 0 && (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
                  connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)) {
    close(fd);
    return -1;
  }
  return fd;
}

TEST_F(HttpServerTest, SlowSendersFillingTheConnectionLimitDoNotStarveOrdinaryClients) {
  // The shipped limits: 512 connections, 64 per address. 1,000 connections from 20 addresses
  // (50 each, under the per-address cap) send a byte a second and reconnect when dropped.
  StartServer();
  const uint16_t port = http->BoundAddress().port;
  struct Slow {
    uint32_t from;
    int fd = -1;
  };
  std::vector<Slow> slow;
  for (int i = 0; i < 1000; ++i) slow.push_back({INADDR_LOOPBACK + 1 + static_cast<uint32_t>(i % 20)});
  auto open = [&](Slow& s) {
    s.fd = ConnectFrom(s.from, port);
    const std::string head = "GET /hello HTTP/1.1\r\nX-Slow: ";
    if (s.fd >= 0) send(s.fd, head.data(), head.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  };
  for (Slow& s : slow) open(s);
  HttpClient client;
  auto start = std::chrono::steady_clock::now();
  double worst = 0;
  int asked = 0, answered = 0, reopened = 0;
  for (int tick = 0; tick < 50; ++tick) {
    for (Slow& s : slow) {
      if (s.fd >= 0 && !PeerClosed(s.fd)) {
        if (tick % 10 == 0) send(s.fd, "a", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        continue;
      }
      if (s.fd >= 0) close(s.fd);
      open(s);
      ++reopened;
    }
    auto before = std::chrono::steady_clock::now();
    ++asked;
    if (client.Request("GET", base + "/hello", "", {}, 2).status == 200) ++answered;
    worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (Slow& s : slow) {
    if (s.fd >= 0) close(s.fd);
  }
  EXPECT_EQ(answered, asked);
  EXPECT_LT(worst, 1.0) << "slowest ordinary answer, in seconds, over " << seconds << " s";
  EXPECT_GT(reopened, 400) << "the slow senders were pushed out to make room";
  std::string metrics = client.Get(base + "/metrics").body;
  EXPECT_EQ(metrics.find("http_connections_dropped_for_room_total 0"), std::string::npos) << metrics;
}

TEST_F(HttpServerTest, AFloodOfRefusedConnectionsWritesAFewLogLines) {
  HttpServerOptions options;
  options.maxConnectionsPerAddress = 1;
  size_t lines = 0;
  std::mutex linesMutex;
  JsonLog::SetSink([&](std::string_view) {
    std::lock_guard lock(linesMutex);
    ++lines;
  });
  StartServer(options);
  const uint16_t port = http->BoundAddress().port;
  // One connection from each of 20 addresses takes its whole share; every further one is
  // refused. A reset instead of a close on the client side keeps the ports free for reuse.
  std::vector<int> held;
  for (uint32_t a = 0; a < 20; ++a) held.push_back(ConnectFrom(INADDR_LOOPBACK + 1 + a, port));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  int refused = 0;
  for (int i = 0; i < 100000; ++i) {
    int fd = ConnectFrom(INADDR_LOOPBACK + 1 + static_cast<uint32_t>(i % 20), port);
    if (fd < 0) continue;
    linger reset{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    close(fd);
    ++refused;
  }
  EXPECT_EQ(HttpClient().Get(base + "/hello").status, 200);
  http->Stop();
  for (int fd : held) close(fd);
  JsonLog::SetSink({});
  EXPECT_GT(refused, 99000);
  EXPECT_LT(lines, 100u);
}

TEST_F(HttpServerTest, NoReadTimeoutSetsNoRequestDeadline) {
  HttpServerOptions options;
  options.readTimeoutSeconds = 0;
  StartServer(options);
  int fd = ConnectTo(http->BoundAddress().port);
  ASSERT_GE(fd, 0);
  std::string line = "GET /hello HTTP/1.1\r\n";
  ASSERT_EQ(send(fd, line.data(), line.size(), MSG_NOSIGNAL), static_cast<ssize_t>(line.size()));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // several sweep periods of the shortest limit
  std::string rest = "Host: x\r\nConnection: close\r\n\r\n";
  ASSERT_EQ(send(fd, rest.data(), rest.size(), MSG_NOSIGNAL), static_cast<ssize_t>(rest.size()));
  std::string reply;
  char buf[1024];
  for (int i = 0; i < 50 && reply.find("\r\n\r\n") == std::string::npos; ++i) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n <= 0) break;
    reply.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
}

TEST_F(HttpServerTest, ABodyTrickledPastTheReadTimeoutIsCutOff) {
  HttpServerOptions options;
  options.readTimeoutSeconds = 1;
  StartServer(options);
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(http->BoundAddress().port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  std::string head = "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n";
  ASSERT_EQ(send(fd, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
  // One byte every 200 ms never leaves the connection idle for a second, but the body
  // would take 20 s; the server must give up on it after about one.
  bool closed = false;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 20 && !closed; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    closed = send(fd, "x", 1, MSG_NOSIGNAL) < 0;
    pollfd p{fd, POLLIN, 0};
    char buf[256];
    if (poll(&p, 1, 0) > 0 && recv(fd, buf, sizeof buf, 0) <= 0) closed = true;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  close(fd);
  EXPECT_TRUE(closed);
  EXPECT_LT(seconds, 3.0);
}

// Sends `request` on a fresh connection and reads until the server closes it (or 3 s pass).
std::string Exchange(uint16_t port, const std::string& request, bool* closed = nullptr) {
  int fd = ConnectTo(port);
  if (fd < 0) return "";
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string reply;
  bool ended = false;
  char buf[4096];
  for (int i = 0; i < 30 && !ended; ++i) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) {
      ended = true;
    } else {
      reply.append(buf, static_cast<size_t>(n));
    }
  }
  close(fd);
  if (closed) *closed = ended;
  return reply;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

struct FramingCase {
  const char* name;
  std::string request;
  const char* error;
};

std::vector<FramingCase> AmbiguousFramings() {
  // Each would let a proxy and this server disagree on where the request ends; the bytes
  // after the first body would be served as a request the proxy never saw.
  const std::string smuggled = "GET /hello HTTP/1.1\r\nHost: x\r\n\r\n";
  return {
      {"two lengths",
       "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nContent-Length: 40\r\n\r\nhello" + smuggled,
       "Content-Length: given more than once"},
      {"comma-joined lengths",
       "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 5, 5\r\n\r\nhello" + smuggled,
       "Content-Length: expected a single decimal byte count"},
      {"length and chunked",
       "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" +
           smuggled,
       "only one may frame the body"},
      {"gzip, chunked",
       "POST /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n" + smuggled,
       "only chunked is accepted"},
      {"identity", "POST /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: identity\r\n\r\nhello",
       "only chunked is accepted"},
      {"no Host", "GET /hello HTTP/1.1\r\n\r\n", "Host: required in HTTP/1.1"},
      {"length -1", "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: -1\r\n\r\n",
       "single decimal byte count"},
      {"length +3", "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: +3\r\n\r\nabc",
       "single decimal byte count"},
      {"length x", "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: x\r\n\r\n",
       "single decimal byte count"},
  };
}

TEST_F(HttpServerTest, AmbiguousFramingGetsOne400AndTheConnectionCloses) {
  StartServer();
  const uint16_t port = http->BoundAddress().port;
  for (const FramingCase& c : AmbiguousFramings()) {
    bool closed = false;
    std::string reply = Exchange(port, c.request, &closed);
    EXPECT_EQ(reply.rfind("HTTP/1.1 400 ", 0), 0u) << c.name << ":\n" << reply;
    EXPECT_EQ(Count(reply, "HTTP/1.1 "), 1u) << c.name << ": one answer, once:\n" << reply;
    EXPECT_NE(reply.find(c.error), std::string::npos) << c.name << ":\n" << reply;
    EXPECT_TRUE(closed) << c.name;
  }
  // Plain framings still work, kept alive as before.
  std::string two =
      "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\nab"
      "POST /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: Chunked\r\nConnection: "
      "close\r\n\r\n2\r\ncd\r\n0\r\n\r\n";
  std::string reply = Exchange(port, two);
  EXPECT_EQ(Count(reply, "HTTP/1.1 201"), 2u) << reply;
  EXPECT_NE(reply.find(":ab"), std::string::npos);
  EXPECT_NE(reply.find(":cd"), std::string::npos);
  EXPECT_EQ(Exchange(port, "GET /hello HTTP/1.0\r\n\r\n").rfind("HTTP/1.1 200", 0), 0u)
      << "HTTP/1.0 needs no Host";
}

// Sends `request` over TLS and reads what comes back until the server ends the stream (or
// 3 s pass; `closed` tells which).
std::string TlsExchange(uint16_t port, const std::string& request, bool* closed) {
  *closed = false;
  int fd = ConnectTo(port);
  if (fd < 0) return "";
  timeval wait{3, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  SSL_CTX* tls = SSL_CTX_new(TLS_client_method());
  SSL* ssl = SSL_new(tls);
  SSL_set_fd(ssl, fd);
  std::string reply;
  if (SSL_connect(ssl) == 1 && SSL_write(ssl, request.data(), static_cast<int>(request.size())) > 0) {
    char buf[4096];
    for (;;) {
      int n = SSL_read(ssl, buf, sizeof buf);
      if (n > 0) {
        reply.append(buf, static_cast<size_t>(n));
        continue;
      }
      // A close alert, or the end of the stream; a timeout leaves `closed` false.
      int error = SSL_get_error(ssl, n);
      *closed = error == SSL_ERROR_ZERO_RETURN || (error == SSL_ERROR_SYSCALL && errno != EAGAIN);
      break;
    }
  }
  SSL_free(ssl);
  SSL_CTX_free(tls);
  close(fd);
  return reply;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Over HTTPS the answers travel inside TLS records, where the library's own error answer
// would go out doubled.
TEST_F(HttpServerTest, AmbiguousFramingOverHttpsGetsOne400AndTheConnectionCloses) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("http-tls-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string cert = dir / "cert.pem", key = dir / "key.pem";
  test::CommandResult made = test::RunCommand({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                                               "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                                               "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  HttpServerOptions options;
  options.tlsCertPem = ReadFile(cert);
  options.tlsKeyPem = ReadFile(key);
  std::filesystem::remove_all(dir);
  StartServer(options);
  const uint16_t port = http->BoundAddress().port;
  for (const FramingCase& c : AmbiguousFramings()) {
    bool closed = false;
    std::string reply = TlsExchange(port, c.request, &closed);
    EXPECT_EQ(reply.rfind("HTTP/1.1 400 ", 0), 0u) << c.name << ":\n" << reply;
    EXPECT_EQ(Count(reply, "HTTP/1.1 "), 1u) << c.name << ": one answer, once:\n" << reply;
    EXPECT_NE(reply.find(c.error), std::string::npos) << c.name << ":\n" << reply;
    EXPECT_TRUE(closed) << c.name;
  }
  bool closed = false;
  std::string reply =
      TlsExchange(port, "GET /hello HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", &closed);
  EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
}

TEST_F(HttpServerTest, HealthEndpointsAndMetrics) {
  StartServer();
  HttpClient client;
  EXPECT_EQ(client.Get(base + "/livez").status, 200);
  EXPECT_EQ(client.Get(base + "/readyz").status, 200);
  ready = false;
  EXPECT_EQ(client.Get(base + "/readyz").status, 503);
  EXPECT_EQ(client.Get(base + "/livez").status, 200);
  client.Get(base + "/hello");
  client.Get(base + "/hello");
  client.Get(base + "/player/12345");
  http->GetMetrics().Counter("things_total", "Things.").Add(3);

  std::string metrics = client.Get(base + "/metrics").body;
  EXPECT_NE(metrics.find("http_requests_total{route=\"/hello\",method=\"GET\",status=\"200\"} 2"),
            std::string::npos)
      << metrics;
  EXPECT_NE(metrics.find("http_requests_total{route=\"unmatched\",method=\"GET\",status=\"404\"} 1"),
            std::string::npos);
  EXPECT_EQ(metrics.find("12345"), std::string::npos) << "raw paths must not become labels";
  EXPECT_NE(metrics.find("http_request_duration_seconds_count{route=\"/hello\",method=\"GET\"} 2"),
            std::string::npos);
  EXPECT_NE(metrics.find("http_requests_in_flight 1"), std::string::npos);  // the /metrics request itself
  EXPECT_NE(metrics.find("things_total 3"), std::string::npos);
}

TEST_F(HttpServerTest, ShutdownFinishesRequestsInFlightAndRefusesNewOnes) {
  StartServer();
  HttpClient keptAlive;
  ASSERT_EQ(keptAlive.Get(base + "/hello").status, 200);
  auto slow = std::async(std::launch::async, [&] { return HttpClient().Get(base + "/slow"); });
  slowEntered.get_future().wait();

  // A raw kept-alive connection, idle after one answer, is closed when the stop begins.
  int idle = ConnectTo(http->BoundAddress().port);
  std::string one = "GET /hello HTTP/1.1\r\nHost: x\r\n\r\n";
  ASSERT_EQ(send(idle, one.data(), one.size(), MSG_NOSIGNAL), static_cast<ssize_t>(one.size()));
  char buf[1024];
  ASSERT_GT(recv(idle, buf, sizeof buf, 0), 0);

  http->BeginShutdown();
  EXPECT_FALSE(http->WaitIdle(std::chrono::milliseconds(50)));
  pollfd p{idle, POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 2000), 1);
  EXPECT_EQ(recv(idle, buf, sizeof buf, 0), 0) << "closed without a word: it carried no request";
  close(idle);
  // A request arriving after the stop began is told so, on a new connection as on an old one.
  auto refused = HttpClient().Get(base + "/hello");
  EXPECT_EQ(refused.status, 503);
  EXPECT_EQ(refused.headers["connection"], "close");
  auto late = keptAlive.Get(base + "/hello");
  EXPECT_EQ(late.status, 503);
  EXPECT_EQ(late.headers["connection"], "close");

  releaseSlow.set_value();
  auto answered = slow.get();
  EXPECT_EQ(answered.status, 200);
  EXPECT_EQ(answered.headers["connection"], "close");
  EXPECT_TRUE(http->WaitIdle(std::chrono::seconds(10)));
  http->Stop();
}

TEST(HttpServerStart, ReportsAnAddressThatCannotBeBound) {
  HttpServerOptions options;
  HttpServer first(options);
  first.Start();
  options.listen.port = first.BoundAddress().port;
  HttpServer second(options);
  EXPECT_THROW(second.Start(), std::runtime_error);
}

}  // namespace
}  // namespace server
