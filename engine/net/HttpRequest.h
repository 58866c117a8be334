#pragma once
// One HTTP exchange as the caller sees it: what came back, and the shared state of a request in
// flight that routines can poll.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class HttpError {
  None,               // an HTTP answer arrived (of any status)
  Timeout,            // the request's own time limit ran out
  ConnectionRefused,  // nothing listens at the address, or it could not be reached
  HostNotFound,
  Cancelled,          // Cancel, CancelAll or the client's destruction
  InvalidRequest,     // bad URL, unsupported scheme, a header with a line break
  Failed,             // anything else the transfer reported (TLS, reset, malformed answer, ...)
};

std::string_view HttpErrorName(HttpError error);

struct HttpHeader {
  std::string name;
  std::string value;
};

struct HttpResult {
  int status = 0;  // 0 when no HTTP answer arrived
  std::string body;
  std::vector<HttpHeader> headers;  // of the final answer, in the order received
  HttpError error = HttpError::None;
  std::string errorText;  // readable cause when error != None ("Timeout was reached after 5000 ms")

  // An answer arrived and its status is 2xx.
  bool ok() const { return error == HttpError::None && status >= 200 && status < 300; }
  // First header of that name, compared without case; empty when absent.
  std::string_view Header(std::string_view name) const;
};

// Runs on the main thread inside HttpClient::Poll(), once, unless the request was cancelled.
// Callers that capture objects should capture handles, not raw pointers: the object may be gone
// by the time the answer comes.
using HttpCallback = std::function<void(const HttpResult&)>;

// Shared between the client and whoever holds the pointer the client returned. A routine waits
// on a request by checking done() once per frame (after the frame's Poll()) and then reads
// result(); a request always ends done(), with HttpError::Cancelled when it was cancelled or its
// client was destroyed, so a waiting routine never hangs on a client that went away. An
// awaitable over it needs nothing more than:
//
//   struct AwaitHttp {
//     HttpRequestPtr request;
//     bool await_ready() const { return request->done(); }  // re-checked by the routine runner
//     void await_suspend(std::coroutine_handle<>) {}        // each frame until true
//     const HttpResult& await_resume() const { return request->result(); }
//   };
//
// done() flips only inside the client's own calls (Get or Post for a request refused before any
// I/O, Poll, Cancel, CancelAll, the destructor), never from another thread.
class HttpRequest {
 public:
  uint64_t id() const { return _id; }
  bool done() const { return _done; }
  // Meaningful once done().
  const HttpResult& result() const { return _result; }

 private:
  friend class HttpClient;
  explicit HttpRequest(uint64_t id) : _id(id) {}
  uint64_t _id;
  bool _done = false;
  HttpResult _result;
};

using HttpRequestPtr = std::shared_ptr<const HttpRequest>;

}  // namespace engine
