/*
 * Carries each request from acceptance to its callback through a chain of queues. Start() checks
 * the request and either refuses it into _finished, parks it in _held, or passes it to Begin(),
 * which sets up a curl handle and files it in _transfers. Poll() starts held requests, advances
 * the transfers, moves completed ones to _finished and then runs callbacks from _delivering. A
 * request sits in one of these containers at a time, which is what Cancel() and Pending() rely on.
 * Curl keeps raw pointers into each Transfer, so its handle must be released before the Transfer
 * is destroyed.
 */
#include "engine/net/HttpClient.h"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/net/CurlLibrary.h"

namespace engine {
namespace {

CURLM* Multi(void* handle) {
  return static_cast<CURLM*>(handle);
}

// Shared by all clients and not atomic, hence main thread only.
bool g_held = false;

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

std::string Lowered(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values other than EOF, so bytes above 127 must go through
  // unsigned char first.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// True for "http://HOST..." whose host is not this machine (127.0.0.0/8, ::1, localhost);
// `host` receives the host as written.
bool IsPlainHttpBeyondLoopback(const std::string& url, std::string& host) {
  std::string lower = Lowered(url);
  if (lower.rfind("http://", 0) != 0) return false;
  std::string_view rest = std::string_view(lower).substr(7);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
  std::string_view name = rest;
  if (!name.empty() && name.front() == '[') {
    // Brackets protect the colons of an IPv6 address: for "[::1]:8080" the ] is at 4, so three
    // characters from index 1 give "::1".
    name = name.substr(1, name.find(']') - 1);
  } else {
    name = name.substr(0, name.find(':'));
  }
  host = std::string(name);
  if (name == "localhost" || name == "::1") return false;
  // 127.x.y.z, digits and dots only.
  if (name.rfind("127.", 0) == 0 && name.find_first_not_of("0123456789.") == std::string_view::npos)
    return false;
  // A name like 127.example.com also ends here, as its letters fail the digits test above.
  return true;
}

// Only the exact value "1" allows it; unset, empty or "true" does not.
bool PlainHttpAllowed() {
  const char* v = std::getenv(HttpClient::kAllowPlainHttpVariable);
  return v != nullptr && std::string_view(v) == "1";
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // Header lines arrive from curl with their CR LF still attached, so line ends are cut from the
  // back as well as blanks.
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

// Only transport failures become errors. A 404 or 500 answer still comes with CURLE_OK and maps to
// None, leaving the status to tell.
HttpError ErrorFor(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return HttpError::None;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpError::Timeout;
    case CURLE_COULDNT_CONNECT:
      return HttpError::ConnectionRefused;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return HttpError::HostNotFound;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return HttpError::InvalidRequest;
    default:
      return HttpError::Failed;
  }
}

}  // namespace

// Everything curl reads or writes during one request. Curl holds the addresses of the object, its
// body and its error buffer, so it lives behind a unique_ptr and must not move while the easy
// handle exists.
struct HttpClient::Transfer {
  std::shared_ptr<HttpRequest> request;
  HttpCallback callback;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::string body;  // curl reads the request body from here until the transfer ends
  HttpResult result;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  // May run many times per answer, hence the append. Returning any other count than the one
  // received would make curl abort the transfer.
  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    static_cast<Transfer*>(self)->result.body.append(data, size * count);
    return size * count;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
      // A new status line: an interim answer (100 Continue) came before; keep the last only.
      transfer->result.headers.clear();
    } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
      transfer->result.headers.push_back(
          {std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1)))});
    }
    return size * count;
  }
};

// libcurl is opened by the first request that reaches it, not here: most clients are made at
// start-up and send nothing for a while.
HttpClient::HttpClient() : _alive(std::make_shared<bool>(true)) {}

// Clearing _alive first tells a Poll() further up the stack to stop without touching the members.
// The easy handles must be gone before the multi handle they belong to is cleaned up.
HttpClient::~HttpClient() {
  *_alive = false;
  for (auto& [id, transfer] : _transfers) {
    MarkCancelled(*transfer->request);
    Release(*transfer);
  }
  _transfers.clear();
  for (Finished& f : _finished) MarkCancelled(*f.request);
  for (Finished& f : _delivering) MarkCancelled(*f.request);
  for (Held& h : _held) MarkCancelled(*h.request);
  if (_multi != nullptr) _curl->multi_cleanup(Multi(_multi));
}

HttpRequestPtr HttpClient::Get(const std::string& url, std::chrono::milliseconds timeout,
                               HttpCallback callback) {
  // The null body is what makes this a GET; Post() passes a pointer even when its body is empty.
  return Start(url, nullptr, {}, {}, timeout, std::move(callback));
}

HttpRequestPtr HttpClient::Post(const std::string& url, std::string body, const std::string& contentType,
                                const std::vector<HttpHeader>& headers, std::chrono::milliseconds timeout,
                                HttpCallback callback) {
  return Start(url, &body, contentType, headers, timeout, std::move(callback));
}

// The request is done() on return, but its callback waits in _finished for the next Poll().
void HttpClient::FailAtOnce(std::shared_ptr<HttpRequest> request, HttpCallback callback, HttpError error,
                            std::string text) {
  request->_result.error = error;
  request->_result.errorText = std::move(text);
  request->_done = true;
  _finished.push_back({std::move(request), std::move(callback)});
}

HttpRequestPtr HttpClient::Start(const std::string& url, const std::string* body,
                                 const std::string& contentType, const std::vector<HttpHeader>& headers,
                                 std::chrono::milliseconds timeout, HttpCallback callback) {
  // HttpRequest's constructor is private to its friend HttpClient, so make_shared could not call
  // it.
  auto request = std::shared_ptr<HttpRequest>(new HttpRequest(_nextId++));
  // Header fields are joined into the request text as they are; a line break in one would let
  // its value add headers or a second request of its own.
  for (const HttpHeader& header : headers) {
    // A colon in the name would shift the split: name "A: b" with value "c" would be sent as
    // header A with value "b: c".
    if (header.name.empty() || HasLineBreak(header.name) || HasLineBreak(header.value) ||
        header.name.find(':') != std::string::npos) {
      FailAtOnce(request, std::move(callback), HttpError::InvalidRequest,
                 "header \"" + header.name + "\" has an empty name, a colon in its name or a line break");
      return request;
    }
  }
  if (HasLineBreak(contentType)) {
    FailAtOnce(request, std::move(callback), HttpError::InvalidRequest, "content type has a line break");
    return request;
  }
  // Checked before the hold, so a refused request is done() at once even while others are parked.
  if (std::string host; IsPlainHttpBeyondLoopback(url, host) && !PlainHttpAllowed()) {
    std::string why = "plain http to " + host +
                      " is refused: only loopback may be reached without TLS (use https, or set " +
                      kAllowPlainHttpVariable + "=1)";
    static std::mutex reportedMutex;
    static std::set<std::string> reported;
    {
      std::lock_guard lock(reportedMutex);
      // insert().second is true only for a host not seen before, which limits the warning to one
      // per host across all clients.
      if (reported.insert(host).second) Log::Warning("http: " + why);
    }
    FailAtOnce(request, std::move(callback), HttpError::InvalidRequest, why);
    return request;
  }
  if (g_held) {
    // The body is copied because the pointer is valid only during this call, while the request may
    // start many frames later.
    _held.push_back({request, std::move(callback), url,
                     body ? std::optional<std::string>(*body) : std::nullopt, contentType, headers, timeout});
    return request;
  }
  Begin(request, url, body, contentType, headers, timeout, std::move(callback));
  return request;
}

void HttpClient::Begin(std::shared_ptr<HttpRequest> request, const std::string& url, const std::string* body,
                       const std::string& contentType, const std::vector<HttpHeader>& headers,
                       std::chrono::milliseconds timeout, HttpCallback callback) {
  // Curl() is asked again by later requests after a failure, but it returns the remembered null
  // without another attempt.
  if (_curl == nullptr && (_curl = Curl()) == nullptr) {
    FailAtOnce(request, std::move(callback), HttpError::Failed,
               "the HTTP library (libcurl) is not available");
    return;
  }
  if (_multi == nullptr && (_multi = _curl->multi_init()) == nullptr)
    Log::Error("HTTP client: the transfer engine could not start; every request will fail");
  // A missing multi handle is folded into a null easy handle, so the check below handles both
  // failures.
  CURL* easy = _multi != nullptr ? _curl->easy_init() : nullptr;
  if (easy == nullptr) {
    FailAtOnce(request, std::move(callback), HttpError::Failed, "the transfer engine could not start");
    return;
  }

  auto transfer = std::make_unique<Transfer>();
  transfer->request = request;
  transfer->callback = std::move(callback);
  transfer->easy = easy;
  _curl->easy_setopt(easy, CURLOPT_URL, url.c_str());
  // Another scheme, such as ftp, is turned down by curl and ends as InvalidRequest.
  _curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // The library's defaults, stated: the peer's certificate and its name are checked.
  _curl->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  _curl->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps curl from using signals for timeouts, which is unsuitable in a program with several
  // threads.
  _curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Lets Poll() get from a finished easy handle back to its Transfer.
  _curl->easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  _curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
  _curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  _curl->easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  _curl->easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  _curl->easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
  _curl->easy_setopt(easy, CURLOPT_USERAGENT, "trickpuzzle");
  if (timeout.count() > 0) {
    _curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    _curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
  }
  for (const HttpHeader& header : headers) {
    transfer->headerList =
        _curl->slist_append(transfer->headerList, (header.name + ": " + header.value).c_str());
  }
  if (body != nullptr) {
    // Must be filled before its address is passed on: curl keeps the POSTFIELDS pointer and does
    // not copy the data.
    transfer->body = std::move(*body);
    _curl->easy_setopt(easy, CURLOPT_POST, 1L);
    _curl->easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
    // The explicit size lets a body contain zero bytes; otherwise curl would measure it with
    // strlen.
    _curl->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
    if (!contentType.empty())
      transfer->headerList =
          _curl->slist_append(transfer->headerList, ("Content-Type: " + contentType).c_str());
    // Without this curl waits up to a second for "100 Continue" before sending a larger body.
    transfer->headerList = _curl->slist_append(transfer->headerList, "Expect:");
  }
  // Curl does not copy the list, so it is freed only in Release(), after the handle.
  if (transfer->headerList != nullptr) _curl->easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);

  if (_curl->multi_add_handle(Multi(_multi), easy) != CURLM_OK) {
    // The callback is still in the Transfer and is moved out for the failure report, before the
    // Transfer dies on return.
    Release(*transfer);
    FailAtOnce(request, std::move(transfer->callback), HttpError::Failed, "the transfer could not be queued");
    return;
  }
  // Moving the unique_ptr leaves the Transfer where it is, so the addresses given to curl stay
  // valid.
  _transfers.emplace(request->_id, std::move(transfer));
}

// Ending the hold starts nothing by itself; BeginHeld() sees the change at the next Poll() or
// Wait().
void HttpClient::SetHeld(bool held) {
  g_held = held;
}

void HttpClient::BeginHeld() {
  if (g_held || _held.empty()) return;
  std::deque<Held> held;
  held.swap(_held);
  for (Held& h : held)
    Begin(std::move(h.request), h.url, h.body ? &*h.body : nullptr, h.contentType, h.headers, h.timeout,
          std::move(h.callback));
}

// The handle leaves the multi before it is cleaned up, and the header list goes last because the
// handle refers to it. Nulling both makes a second call harmless.
void HttpClient::Release(Transfer& transfer) {
  if (transfer.easy != nullptr) {
    _curl->multi_remove_handle(Multi(_multi), transfer.easy);
    _curl->easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
  }
  _curl->slist_free_all(transfer.headerList);
  transfer.headerList = nullptr;
}

// Replaces the whole result, so an answer already received is dropped along with its status and
// headers.
void HttpClient::MarkCancelled(HttpRequest& request) {
  request._result = HttpResult{};
  request._result.error = HttpError::Cancelled;
  request._result.errorText = "cancelled";
  request._done = true;
}

void HttpClient::Complete(Transfer& transfer, int curlCode) {
  auto code = static_cast<CURLcode>(curlCode);
  HttpResult& result = transfer.result;
  long status = 0;
  // Read before Release() frees the handle. The status stays 0 when no answer arrived.
  _curl->easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  result.status = static_cast<int>(status);
  result.error = ErrorFor(code);
  if (code != CURLE_OK) {
    // The buffer holds curl's specific message when it wrote one; easy_strerror gives the general
    // text for the code.
    result.errorText = transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : _curl->easy_strerror(code);
  }
  Release(transfer);
  transfer.request->_result = std::move(result);
  transfer.request->_done = true;
}

bool HttpClient::Cancel(const HttpRequestPtr& request) {
  return request != nullptr && Cancel(request->id());
}

// Looks through every stage a request can be in. One whose callback is running has already left
// _delivering, so cancelling it from there returns false.
bool HttpClient::Cancel(uint64_t requestId) {
  if (auto it = _transfers.find(requestId); it != _transfers.end()) {
    Release(*it->second);
    MarkCancelled(*it->second->request);
    _transfers.erase(it);
    return true;
  }
  for (auto it = _held.begin(); it != _held.end(); ++it) {
    if (it->request->_id == requestId) {
      MarkCancelled(*it->request);
      _held.erase(it);
      return true;
    }
  }
  for (std::deque<Finished>* queue : {&_finished, &_delivering}) {
    for (auto it = queue->begin(); it != queue->end(); ++it) {
      if (it->request->_id == requestId) {
        MarkCancelled(*it->request);
        queue->erase(it);
        return true;
      }
    }
  }
  return false;
}

// Emptying _delivering as well means that a callback calling this also stops the remaining
// callbacks of the current Poll().
void HttpClient::CancelAll() {
  for (auto& [id, transfer] : _transfers) {
    Release(*transfer);
    MarkCancelled(*transfer->request);
  }
  _transfers.clear();
  for (Held& h : _held) MarkCancelled(*h.request);
  _held.clear();
  for (std::deque<Finished>* queue : {&_finished, &_delivering}) {
    for (Finished& f : *queue) MarkCancelled(*f.request);
    queue->clear();
  }
}

void HttpClient::Poll() {
  BeginHeld();
  if (_transfers.empty() && _finished.empty()) return;

  if (!_transfers.empty()) {
    int running = 0;
    // Does the work that is possible now and returns without waiting for the network.
    _curl->multi_perform(Multi(_multi), &running);
    int left = 0;
    while (CURLMsg* message = _curl->multi_info_read(Multi(_multi), &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* transfer = nullptr;
      _curl->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      if (transfer == nullptr) continue;
      CURLcode code = message->data.result;
      // Completing removes the handle from the multi, which invalidates `message`.
      Complete(*transfer, code);
      // Complete() moved the result into the request but left the Transfer in the map, so its id
      // still finds the entry. Request and callback must be moved out before the erase.
      auto it = _transfers.find(transfer->request->_id);
      _finished.push_back({std::move(it->second->request), std::move(it->second->callback)});
      _transfers.erase(it);
    }
  }

  // Only what finished before this point runs now; requests the callbacks start or that fail at
  // once wait for the next Poll(), so a callback that retries cannot keep one Poll() going.
  _delivering.swap(_finished);
  // This copy keeps the flag readable after a callback destroys the client, so the loop must test
  // it before touching _delivering.
  std::shared_ptr<bool> alive = _alive;
  while (*alive && !_delivering.empty()) {
    Finished next = std::move(_delivering.front());
    // Popped before the callback runs, since the callback may clear the queue or destroy the
    // client; `next` keeps the request alive meanwhile.
    _delivering.pop_front();
    if (next.callback) next.callback(next.request->_result);
  }
}

void HttpClient::Wait(std::chrono::milliseconds maxWait) {
  BeginHeld();
  // A finished request already gives Poll() work, so there is nothing to wait for.
  if (_transfers.empty() || !_finished.empty()) return;
  int ready = 0;
  _curl->multi_poll(Multi(_multi), nullptr, 0, static_cast<int>(std::max<int64_t>(0, maxWait.count())),
                    &ready);
}

size_t HttpClient::Pending() const {
  return _held.size() + _transfers.size() + _finished.size() + _delivering.size();
}

}  // namespace engine
