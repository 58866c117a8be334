#pragma once
// HTTP GET and POST driven by the frame loop: requests run on the multi interface of libcurl,
// advanced only inside Poll(), which the frame loop calls once per frame. Completion callbacks
// run inside Poll() on the calling (main) thread, never anywhere else, not even for a request
// that fails at once (a bad URL is reported on the next Poll()).
//
// libcurl is opened by the first request (see CurlLibrary.h), so a client costs nothing until
// it is used.
//
// Each request has its own time limit covering connection and transfer. Plain http and https
// only; redirects are not followed (the answer is returned as it is); certificates are checked.
// Plain http goes only to this machine (127.0.0.0/8, ::1, localhost): to any other host it is
// refused at once (HttpError::InvalidRequest, one warning per host) unless the deployment
// setting TP_ALLOW_PLAIN_HTTP=1 is in the environment, since the bodies carry device ids and
// payout accounts.
//
// Main thread only. Destroying the client cancels every request without running a callback; a
// callback may start and cancel requests and may even destroy the client.

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace engine {

struct CurlApi;

class HttpClient {
 public:
  static constexpr const char* kAllowPlainHttpVariable = "TP_ALLOW_PLAIN_HTTP";

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // A timeout of zero or less means no limit.
  HttpRequestPtr Get(const std::string& url, std::chrono::milliseconds timeout, HttpCallback callback = {});
  HttpRequestPtr Post(const std::string& url, std::string body, const std::string& contentType,
                      const std::vector<HttpHeader>& headers, std::chrono::milliseconds timeout,
                      HttpCallback callback = {});

  // The callback of a cancelled request never runs; the request ends done() with
  // HttpError::Cancelled. Returns false when the request had already been delivered.
  bool Cancel(const HttpRequestPtr& request);
  bool Cancel(uint64_t requestId);
  void CancelAll();

  // Advances every transfer and runs the callbacks of the finished ones. Costs one branch when
  // nothing is in flight.
  void Poll();
  // Blocks until some transfer has work for Poll() or `maxWait` passes; returns at once when
  // nothing is in flight. For tools and tests that have no frame loop; never runs callbacks.
  void Wait(std::chrono::milliseconds maxWait);

  // Requests whose callback has not run yet (held, in flight, or finished and awaiting Poll()).
  size_t Pending() const;

  // For every client of the process: while held, requests are checked and accepted as usual
  // but not handed to the transfer engine (nor is libcurl opened); the next Poll() or Wait()
  // after the hold ends starts them, and their time limits start then. The game holds the
  // requests its start-up makes until its first frame is on screen. Main thread only.
  static void SetHeld(bool held);

 private:
  struct Transfer;
  struct Finished {
    std::shared_ptr<HttpRequest> request;
    HttpCallback callback;
  };
  struct Held {
    std::shared_ptr<HttpRequest> request;
    HttpCallback callback;
    std::string url;
    std::optional<std::string> body;  // none for GET
    std::string contentType;
    std::vector<HttpHeader> headers;
    std::chrono::milliseconds timeout;
  };

  HttpRequestPtr Start(const std::string& url, const std::string* body, const std::string& contentType,
                       const std::vector<HttpHeader>& headers, std::chrono::milliseconds timeout,
                       HttpCallback callback);
  void Begin(std::shared_ptr<HttpRequest> request, const std::string& url, const std::string* body,
             const std::string& contentType, const std::vector<HttpHeader>& headers,
             std::chrono::milliseconds timeout, HttpCallback callback);
  void BeginHeld();
  void FailAtOnce(std::shared_ptr<HttpRequest> request, HttpCallback callback, HttpError error,
                  std::string text);
  void Complete(Transfer& transfer, int curlCode);
  void Release(Transfer& transfer);
  static void MarkCancelled(HttpRequest& request);

  const CurlApi* _curl = nullptr;  // opened by the first request
  void* _multi = nullptr;
  uint64_t _nextId = 1;
  std::map<uint64_t, std::unique_ptr<Transfer>> _transfers;
  std::deque<Held> _held;
  std::deque<Finished> _finished;
  // Finished requests whose callbacks the current Poll() is running, so Cancel can reach them.
  std::deque<Finished> _delivering;
  // Cleared by the destructor; a Poll() running callbacks checks it after each one.
  std::shared_ptr<bool> _alive;
};

}  // namespace engine
