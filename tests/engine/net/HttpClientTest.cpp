/*
 * Exercises an HTTP client against servers on the loopback interface: results, failures,
 * cancellation, and when callbacks run. A test starts requests with Get or Post, then PollUntil
 * alternates Wait and Poll until a condition holds. Recorder's callbacks check, through a flag
 * that PollUntil sets around Poll, that they run there and on the test's thread. Where a test
 * calls Poll directly, the callbacks due to run there use plain counters, since the flag is not
 * set. Several tests put a line break in a header to get a request that fails at once without any
 * traffic.
 */
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/HttpClient.h"
#include "tests/engine/net/LoopbackHttpServer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using test::LoopbackHttpServer;
using test::SilentServer;

class HttpClientTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs against a server that did
  // not start.
  void SetUp() override { ASSERT_TRUE(_server.running()); }

  // Drives the client the way the frame loop does, with Wait() standing in for the frame's other
  // work. Bounded: at most ~10 s of waiting.
  bool PollUntil(const std::function<bool()>& condition, HttpClient* client = nullptr) {
    HttpClient& c = client != nullptr ? *client : _client;
    // The condition is tested before each round, so one that already holds costs no waiting. It is
    // evaluated once more on return, so the result reflects the last Poll.
    for (int i = 0; i < 1000 && !condition(); ++i) {
      c.Wait(10ms);
      // Set around Poll alone and not around Wait, so a callback fired from Wait fails the check
      // in Recorder.
      _insidePoll = true;
      c.Poll();
      _insidePoll = false;
    }
    return condition();
  }

  // A callback that checks where it runs and keeps what it got.
  HttpCallback Recorder(std::vector<HttpResult>& into) {
    // The vector is captured by reference, so it has to outlive the delivery of every request
    // given this callback.
    return [this, &into](const HttpResult& result) {
      EXPECT_TRUE(_insidePoll) << "callback ran outside Poll()";
      EXPECT_EQ(std::this_thread::get_id(), _mainThread);
      into.push_back(result);
    };
  }

  LoopbackHttpServer _server;
  // Declared after the server and therefore destroyed before it, so the client is gone, with its
  // open requests, while the server still exists.
  HttpClient _client;
  bool _insidePoll = false;
  std::thread::id _mainThread = std::this_thread::get_id();
};

TEST_F(HttpClientTest, GetReturnsStatusBodyAndHeaders) {
  std::vector<HttpResult> results;
  auto echo = _client.Get(_server.Url("/echo?level=5"), 5s, Recorder(results));
  auto missing = _client.Get(_server.Url("/status/404"), 5s, Recorder(results));
  auto big = _client.Get(_server.Url("/big"), 5s, Recorder(results));
  ASSERT_TRUE(PollUntil([&] { return results.size() == 3; }));

  EXPECT_TRUE(echo->done());
  EXPECT_TRUE(echo->result().ok());
  EXPECT_EQ(echo->result().status, 200);
  EXPECT_EQ(echo->result().body, "GET /echo?level=5\n");
  // The header names are asked for in different letter cases, here and on the next line, because
  // lookup must ignore case.
  EXPECT_EQ(echo->result().Header("x-seen-host"), "127.0.0.1:" + std::to_string(_server.port()));
  EXPECT_EQ(echo->result().Header("X-SEEN-USER-AGENT"), "trickpuzzle");
  // An absent header reads as an empty string, so callers cannot tell it from a header with an
  // empty value this way.
  EXPECT_EQ(echo->result().Header("absent"), "");

  EXPECT_FALSE(missing->result().ok());
  // A 404 is a complete answer: ok() is false, but the transport error stays None and the body is
  // kept. Callers must look at the status to tell the two kinds of failure apart.
  EXPECT_EQ(missing->result().error, HttpError::None);
  EXPECT_EQ(missing->result().status, 404);
  EXPECT_EQ(missing->result().body, "status 404");

  EXPECT_EQ(big->result().body, LoopbackHttpServer::BigBody());
  EXPECT_EQ(_client.Pending(), 0u);
}

TEST_F(HttpClientTest, PostSendsBodyContentTypeAndHeaders) {
  // Over 1 KiB with a NUL in it: sent at once (no "100 Continue" wait) and byte for byte.
  std::string body = "eyJhIjoxfQ==" + std::string(1, '\0') + std::string(3000, 'z');
  std::vector<HttpResult> results;
  auto start = std::chrono::steady_clock::now();
  auto post =
      _client.Post(_server.Url("/echo"), body, "text/plain",
                   {{"x-log-apiversion", "0.6.0"}, {"x-log-bodyrawsize", std::to_string(body.size())}}, 15s,
                   Recorder(results));
  ASSERT_TRUE(PollUntil([&] { return post->done(); }));
  ASSERT_EQ(results.size(), 1u);
  const HttpResult& r = post->result();
  ASSERT_TRUE(r.ok()) << r.errorText;
  // The comparison covers the full std::string length of 12 + 1 + 3000 = 3013 bytes, so a body cut
  // off at the NUL would fail.
  EXPECT_EQ(r.body, "POST /echo?\n" + body);
  EXPECT_EQ(r.Header("X-Seen-Content-Type"), "text/plain");
  EXPECT_EQ(r.Header("X-Seen-x-log-apiversion"), "0.6.0");
  EXPECT_EQ(r.Header("X-Seen-x-log-bodyrawsize"), std::to_string(body.size()));
  EXPECT_EQ(r.Header("X-Seen-Expect"), "");
  // libcurl by default waits up to a second for "100 Continue" after sending an Expect header, so
  // a limit of 900 ms catches that wait.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 900ms);
}

TEST_F(HttpClientTest, TransportFailuresCarryTheirCause) {
  SilentServer silent;
  ASSERT_NE(silent.port(), 0);
  std::vector<HttpResult> results;
  auto start = std::chrono::steady_clock::now();
  auto timedOut = _client.Get(silent.Url("/timestamp"), 300ms, Recorder(results));
  auto refused =
      _client.Get("http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/x", 5s, Recorder(results));
  // libcurl itself can read file URLs, so the client has to reject the scheme.
  auto badScheme = _client.Get("file:///etc/hostname", 5s, Recorder(results));
  auto malformed = _client.Get("http://[::1", 5s, Recorder(results));
  ASSERT_TRUE(PollUntil([&] { return results.size() == 4; }));
  auto elapsed = std::chrono::steady_clock::now() - start;

  struct Case {
    const char* label;
    HttpRequestPtr request;
    HttpError expected;
  };
  for (const Case& c :
       {Case{"timeout", timedOut, HttpError::Timeout}, Case{"refused", refused, HttpError::ConnectionRefused},
        Case{"file scheme", badScheme, HttpError::InvalidRequest},
        Case{"malformed", malformed, HttpError::InvalidRequest}}) {
    SCOPED_TRACE(c.label);
    EXPECT_TRUE(c.request->done());
    EXPECT_EQ(c.request->result().error, c.expected)
        << HttpErrorName(c.request->result().error) << ": " << c.request->result().errorText;
    // With no response there is no status code, and it stays 0.
    EXPECT_EQ(c.request->result().status, 0);
    EXPECT_FALSE(c.request->result().ok());
    EXPECT_FALSE(c.request->result().errorText.empty());
  }
  // The four requests run side by side, so the total is set by the slowest, the one with the 300
  // ms limit. The lower bound leaves 10 ms for timer rounding; the upper one stays under the 5 s
  // limit of the others.
  EXPECT_GE(elapsed, 290ms);
  EXPECT_LT(elapsed, 4s) << "the 300 ms limit was not applied";
}

TEST_F(HttpClientTest, PlainHttpBeyondLoopbackIsRefusedUnlessTheSettingAllowsIt) {
  // The variable may be set in the environment the tests are started from, which would hide the
  // refusal.
  unsetenv(HttpClient::kAllowPlainHttpVariable);
  LogCapture log;
  std::vector<HttpResult> results;
  // 192.0.2.0/24 is reserved for documentation: nothing answers there.
  auto first = _client.Get("http://192.0.2.1:9/timestamp", 300ms, Recorder(results));
  // The upper-case scheme and the user name before the host must not get past the check. The
  // message expected below names the bare host.
  auto second =
      _client.Post("HTTP://user@192.0.2.1/submitV2", "x", "text/plain", {}, 300ms, Recorder(results));
  auto loopback =
      _client.Get("http://127.0.0.2:" + std::to_string(test::ClosedPort()) + "/x", 2s, Recorder(results));
  auto named =
      _client.Get("http://localhost:" + std::to_string(test::ClosedPort()) + "/x", 2s, Recorder(results));
  auto tls = _client.Get("https://192.0.2.1:9/x", 300ms, Recorder(results));
  ASSERT_TRUE(PollUntil([&] { return results.size() == 5; }));
  for (const auto& refused : {first, second}) {
    EXPECT_EQ(refused->result().error, HttpError::InvalidRequest);
    EXPECT_NE(refused->result().errorText.find("plain http to 192.0.2.1 is refused"), std::string::npos)
        << refused->result().errorText;
  }
  // Two requests were refused for the same host, but the log line appears once.
  EXPECT_EQ(log.Count("http: plain http to 192.0.2.1 is refused"), 1u) << "one line says why";
  for (const auto& allowed : {loopback, named, tls}) {
    // These requests are not expected to succeed, as they go to closed ports or an address that
    // does not answer. What matters is that they fail for another reason than a refusal.
    EXPECT_NE(allowed->result().error, HttpError::InvalidRequest) << allowed->result().errorText;
  }

  // The client already exists and has refused this host, so the setting must take effect for later
  // requests without a new client.
  setenv(HttpClient::kAllowPlainHttpVariable, "1", 1);
  results.clear();
  auto permitted = _client.Get("http://192.0.2.1:9/timestamp", 300ms, Recorder(results));
  ASSERT_TRUE(PollUntil([&] { return results.size() == 1; }));
  unsetenv(HttpClient::kAllowPlainHttpVariable);
  EXPECT_NE(permitted->result().error, HttpError::InvalidRequest) << permitted->result().errorText;
}

TEST_F(HttpClientTest, CallbacksRunOnlyInsidePoll) {
  std::vector<HttpResult> results;
  auto echo = _client.Get(_server.Url("/echo"), 5s, Recorder(results));
  // A request refused before any I/O still reports on the next Poll(), not inside Post().
  auto refused = _client.Post(_server.Url("/echo"), "b", "text/plain", {{"x-bad", "a\r\nInjected: 1"}}, 5s,
                              Recorder(results));
  // The request is finished and its result readable as soon as Post returns, while its callback is
  // still owed. So done() does not mean that the callback has run.
  EXPECT_TRUE(refused->done());
  EXPECT_EQ(refused->result().error, HttpError::InvalidRequest);
  EXPECT_TRUE(results.empty());

  ASSERT_TRUE(PollUntil([&] { return results.size() == 1; }));
  EXPECT_EQ(results[0].error, HttpError::InvalidRequest);

  // Once the server has answered, waiting without polling delivers nothing.
  ASSERT_TRUE(PollUntil([&] { return _server.answered() >= 1; }));
  // The polls above may or may not have delivered echo already, so the count is compared with a
  // snapshot and not with a fixed number.
  size_t before = results.size();
  for (int i = 0; i < 5; ++i) _client.Wait(20ms);
  EXPECT_EQ(results.size(), before);
  ASSERT_TRUE(PollUntil([&] { return echo->done(); }));
  EXPECT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[1].ok());
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBack) {
  SilentServer silent;
  int calls = 0;
  auto count = [&calls](const HttpResult&) { ++calls; };
  auto one = _client.Get(silent.Url("/one"), 10s, count);
  auto two = _client.Get(silent.Url("/two"), 10s, count);
  auto three = _client.Get(_server.Url("/echo"), 10s, count);
  _client.Poll();
  EXPECT_TRUE(_client.Cancel(one));
  // A request can be cancelled once; a second attempt returns false because it is already done.
  EXPECT_FALSE(_client.Cancel(one));
  EXPECT_TRUE(one->done());
  EXPECT_EQ(one->result().error, HttpError::Cancelled);
  EXPECT_EQ(_client.Pending(), 2u);
  _client.CancelAll();
  EXPECT_EQ(_client.Pending(), 0u);
  for (int i = 0; i < 10; ++i) _client.Poll();
  EXPECT_EQ(calls, 0);
  for (const auto& r : {two, three}) EXPECT_EQ(r->result().error, HttpError::Cancelled);

  // A callback may cancel a request that finished in the same Poll() and is next in line.
  HttpRequestPtr second;
  // The callback captures second by reference while it is still empty. That works because
  // callbacks wait for Poll, and second is assigned before that call.
  auto first = _client.Post(_server.Url("/echo"), "", "", {{"bad\n", "x"}}, 1s, [&](const HttpResult&) {
    ++calls;
    EXPECT_TRUE(_client.Cancel(second));
  });
  second = _client.Post(_server.Url("/echo"), "", "", {{"bad\n", "y"}}, 1s, count);
  _client.Poll();
  EXPECT_EQ(calls, 1);
  // The request had already failed on its bad header, yet cancelling before delivery replaces that
  // result with Cancelled and drops the callback.
  EXPECT_EQ(second->result().error, HttpError::Cancelled);
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsEverythingQuietly) {
  SilentServer silent;
  int calls = 0;
  auto count = [&calls](const HttpResult&) { ++calls; };
  // Declared outside the inner scope so that the requests can be examined after their client is
  // gone.
  HttpRequestPtr inFlight, finishedUndelivered;
  {
    HttpClient client;
    inFlight = client.Get(silent.Url("/never"), 10s, count);
    finishedUndelivered = client.Get("gopher://127.0.0.1/", 10s, count);
    client.Poll();  // delivers the refused one
    EXPECT_EQ(calls, 1);
    // Reuses the variable for a request that has finished but is still waiting for a Poll when the
    // client is destroyed.
    finishedUndelivered = client.Post(_server.Url("/echo"), "", "", {{"bad\r", ""}}, 1s, count);
  }
  EXPECT_EQ(calls, 1);
  for (const auto& r : {inFlight, finishedUndelivered}) {
    EXPECT_TRUE(r->done());
    // Both kinds end as Cancelled: the one still waiting for an answer and the one whose result
    // was not yet delivered.
    EXPECT_EQ(r->result().error, HttpError::Cancelled);
  }

  // A callback may destroy the client; the other callbacks of that Poll() then do not run.
  auto owned = std::make_unique<HttpClient>();
  // The client is destroyed from inside its own Poll, so Poll must not touch its members after
  // such a callback returns.
  owned->Post(_server.Url("/echo"), "", "", {{"bad\n", ""}}, 1s, [&](const HttpResult&) {
    ++calls;
    owned.reset();
  });
  auto orphan = owned->Post(_server.Url("/echo"), "", "", {{"bad\n", ""}}, 1s, count);
  owned->Poll();
  EXPECT_EQ(owned, nullptr);
  // One call from the first part and one from the callback that destroyed the client; the callback
  // of orphan did not run.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(orphan->result().error, HttpError::Cancelled);
}

TEST_F(HttpClientTest, ManyConcurrentRequestsEachGetTheirOwnAnswer) {
  constexpr int kRequests = 64;
  std::vector<HttpRequestPtr> requests;
  std::vector<int> calledFor;
  for (int i = 0; i < kRequests; ++i) {
    std::string url = _server.Url("/echo?i=" + std::to_string(i));
    if (i % 2 == 0) {
      requests.push_back(
          _client.Get(url, 10s, [&calledFor, i](const HttpResult&) { calledFor.push_back(i); }));
    } else {
      requests.push_back(_client.Post(url, "body-" + std::to_string(i), "text/plain", {}, 10s,
                                      [&calledFor, i](const HttpResult&) { calledFor.push_back(i); }));
    }
  }
  // Nothing has been polled yet, so all 64 requests still count as pending, whatever the server
  // has already answered.
  EXPECT_EQ(_client.Pending(), static_cast<size_t>(kRequests));
  ASSERT_TRUE(PollUntil([&] { return calledFor.size() == kRequests; }));
  for (int i = 0; i < kRequests; ++i) {
    const HttpResult& r = requests[i]->result();
    ASSERT_TRUE(r.ok()) << i << ": " << r.errorText;
    // Each request carries its index in the URL, and a POST in its body too, so a mixed-up answer
    // shows. For i = 3 the expected text is "POST /echo?i=3", a line break and "body-3".
    std::string expected = i % 2 == 0 ? "GET /echo?i=" + std::to_string(i) + "\n"
                                      : "POST /echo?i=" + std::to_string(i) + "\nbody-" + std::to_string(i);
    EXPECT_EQ(r.body, expected);
  }
  // Completion order is not fixed. After sorting, 64 entries equal to 0 to 63 show that each
  // callback ran exactly once.
  std::sort(calledFor.begin(), calledFor.end());
  for (int i = 0; i < kRequests; ++i) EXPECT_EQ(calledFor[i], i);
  EXPECT_EQ(_client.Pending(), 0u);
}

TEST_F(HttpClientTest, CallbackCanStartTheNextRequest) {
  std::vector<std::string> bodies;
  // A std::function, because the lambda passes itself on by name. It is captured by reference and
  // has to stay alive until the chain ends.
  std::function<void(const HttpResult&)> chain = [&](const HttpResult& r) {
    bodies.push_back(r.body);
    // The size is read after the push: the answer to step 0 makes it 1 and requests step 1, and
    // the third answer makes it 3 and ends the chain. Get is called here from within Poll.
    if (bodies.size() < 3) _client.Get(_server.Url("/echo?step=" + std::to_string(bodies.size())), 5s, chain);
  };
  _client.Get(_server.Url("/echo?step=0"), 5s, chain);
  ASSERT_TRUE(PollUntil([&] { return bodies.size() == 3; }));
  EXPECT_EQ(bodies[2], "GET /echo?step=2\n");
}

TEST_F(HttpClientTest, HeldRequestsWaitUnopenedUntilTheHoldEnds) {
  // Each test runs in a process of its own, so libcurl is not open yet unless this test opens it.
  const bool openBefore = CurlLoaded();
  std::vector<HttpResult> results;
  // A static call, so the hold is not tied to this client. It has to be lifted again below before
  // echo can be sent.
  HttpClient::SetHeld(true);
  auto echo = _client.Post(_server.Url("/echo"), "held", "text/plain", {}, 5s, Recorder(results));
  auto cancelled = _client.Get(_server.Url("/echo"), 5s, Recorder(results));
  // The checks still apply at once while held.
  auto refused = _client.Post(_server.Url("/echo"), "", "", {{"bad\n", ""}}, 5s, nullptr);
  // This request was given no callback, so the bare Poll calls below have nothing to deliver for
  // it.
  EXPECT_TRUE(refused->done());
  EXPECT_TRUE(_client.Cancel(cancelled));
  for (int i = 0; i < 5; ++i) {
    _client.Wait(10ms);
    _client.Poll();
  }
  EXPECT_EQ(_server.answered(), 0);
  EXPECT_FALSE(echo->done());
  // Neither the refused nor the cancelled request counts as pending, even during the hold.
  EXPECT_EQ(_client.Pending(), 1u);  // echo
  // Holding requests must also put off loading libcurl. The check is skipped if the library was
  // already loaded when the test began.
  if (!openBefore) EXPECT_FALSE(CurlLoaded());

  HttpClient::SetHeld(false);
  ASSERT_TRUE(PollUntil([&] { return echo->done(); }));
  EXPECT_TRUE(CurlLoaded());
  // One result, that of echo: the request cancelled during the hold does not call back once the
  // hold ends.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].body, "POST /echo?\nheld");
  EXPECT_EQ(cancelled->result().error, HttpError::Cancelled);
}

}  // namespace
}  // namespace engine
