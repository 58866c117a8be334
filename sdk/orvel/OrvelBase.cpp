/*
 * Runs the SDK's asynchronous work as coroutines on a component the caller supplies: file reads,
 * delayed calls and HTTP requests start in a static method and finish in a callback. The HTTP
 * routines take the engine's shared client from OrvelHttpPump and wait until its per-frame polling
 * marks the request done. The clock source and the assets root are process-wide state behind one
 * mutex, while the debug flag is atomic and gates the log without a lock.
 */
#include "sdk/orvel/OrvelBase.h"

#include <chrono>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/files/StreamingAssets.h"
#include "platform/network/NetworkStatus.h"

namespace OrvelNS {
namespace {

// Guards both g_timestampSource and g_assetsRoot, which may be replaced while other threads read
// them. It is not recursive.
std::mutex g_mutex;
std::function<int64_t()> g_timestampSource;
std::string g_assetsRoot;

// Awaitable condition that ignores the engine time and is met once the request reports done,
// whether it succeeded or failed; the routine checks the result afterwards.
struct RequestWait {
  explicit RequestWait(engine::HttpRequestPtr r) : request(std::move(r)) {}
  engine::HttpRequestPtr request;
  bool Poll(const engine::Time&) const { return request->done(); }
};

std::string Join(std::string_view a, std::string_view b) {
  std::string s;
  s.reserve(a.size() + b.size());
  s.append(a).append(b);
  return s;
}

// Takes its strings and callback by value, because reference parameters of a coroutine could
// dangle once it suspends. Both branches call the callback once, with empty text on failure, so a
// receiver cannot tell a failed read from an empty file.
engine::Routine ReadRoutine(engine::Component* runner, std::string fileName, std::function<void(std::string)> callback) {
  const std::string root = OrvelBase::StreamingAssetsRoot();
  if (root.find("://") != std::string::npos) {
    // Packed assets: the folder is a URL.
    std::string url = root;
    // A root ending in "assets" gives "assets/OrvelConfig.json"; one that already ends in a slash
    // gets no second one.
    if (!url.empty() && url.back() != '/') url.push_back('/');
    url += fileName;
    auto& client = OrvelHttpPump::Of(runner->GetEngine()).Client();
    engine::HttpRequestPtr request = client.Get(url, std::chrono::seconds(5));
    co_await RequestWait{request};
    const auto& result = request->result();
    callback(result.ok() ? result.body : std::string());
    co_return;
  }
  std::string text;
  auto assets = engine::StreamingAssets::Locate(root);
  if (!assets) {
    engine::Log::Error("Orvel cannot open the streaming assets: " + assets.error());
  } else {
    auto read = assets->ReadText(fileName);
    if (read) {
      text = std::move(read).value();
    } else {
      engine::Log::Error(read.error());
    }
  }
  callback(std::move(text));
}

engine::Routine DelayRoutine(double seconds, std::function<void()> run) {
  co_await engine::WaitForSeconds(seconds);
  run();
}

engine::Routine SendRoutine(engine::Component* runner, HttpBean bean, HttpSuccess success, HttpFail fail) {
  auto& client = OrvelHttpPump::Of(runner->GetEngine()).Client();
  std::vector<engine::HttpHeader> headers;
  // Content-Type is held back here because Post takes it as its own argument. The match is
  // case-sensitive, so the key must be spelled exactly like this.
  if (bean.headers)
    for (const auto& [name, value] : *bean.headers)
      if (name != "Content-Type") headers.push_back({name, value});
  constexpr auto kTimeout = std::chrono::seconds(5);
  engine::HttpRequestPtr request;
  // POST and POSTJSON share the other branch, so both default to the JSON content type.
  if (bean.method == HttpMethod::GET) {
    // The engine client sends GETs without extra headers; none of the SDK's GETs carry any.
    request = client.Get(bean.url, kTimeout);
  } else {
    std::string contentType = "application/json;charset=utf-8";
    if (bean.headers) {
      auto it = bean.headers->find("Content-Type");
      if (it != bean.headers->end()) contentType = it->second;
    }
    request = client.Post(bean.url, bean.rawbody, contentType, headers, kTimeout);
  }
  co_await RequestWait{request};
  const engine::HttpResult& result = request->result();
  // An answer with status 404 fails with code 404 and the text "HTTP/1.1 404"; a transport error
  // gives the error's name and text instead.
  if (result.error != engine::HttpError::None || result.status >= 400) {
    std::string error = result.error != engine::HttpError::None
                            ? std::string(engine::HttpErrorName(result.error)) + ": " + result.errorText
                            : "HTTP/1.1 " + std::to_string(result.status);
    engine::Log::Info("fx: http request failed");
    engine::Log::Info("fx:" + error);
    if (fail) fail(result.status, error);
    co_return;
  }
  if (success) success(result.body);
}

}  // namespace

void OrvelBase::Log(std::string_view s) {
  // Tested before Join, so no string is built while logging is off. Relaxed order is enough, since
  // the flag publishes no other data.
  if (!debug.load(std::memory_order_relaxed)) return;
  engine::Log::Info(Join(prefix, s));
}

void OrvelBase::Log(std::string_view s, std::string_view error) {
  if (!debug.load(std::memory_order_relaxed)) return;
  engine::Log::Info(Join(prefix, s));
  engine::Log::Info(error);
}

int64_t OrvelBase::GetTimestamp() {
  {
    std::lock_guard lock(g_mutex);
    // The source runs with g_mutex held, so it must not call GetTimestamp, SetTimestampSource or
    // the assets-root methods, which would lock the same mutex again.
    if (g_timestampSource) return g_timestampSource();
  }
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void OrvelBase::SetTimestampSource(std::function<int64_t()> source) {
  std::lock_guard lock(g_mutex);
  g_timestampSource = std::move(source);
}

void OrvelBase::DelayRun(engine::Component& runner, double seconds, std::function<void()> run) {
  runner.StartCoroutine(DelayRoutine(seconds, std::move(run)));
}

void OrvelBase::ReadStreamAssetsFile(engine::Component& runner, const std::string& fileName,
                                     std::function<void(std::string)> callback) {
  runner.StartCoroutine(ReadRoutine(&runner, fileName, std::move(callback)));
}

bool OrvelBase::IsNetworkOk() {
  return platform::NetworkStatus::Reachability() != platform::NetworkReachability::NotReachable;
}

void OrvelBase::HttpSend(engine::Component& runner, HttpBean bean, HttpSuccess success, HttpFail fail) {
  runner.StartCoroutine(SendRoutine(&runner, std::move(bean), std::move(success), std::move(fail)));
}

void OrvelBase::HttpSendWithRetry(engine::Component& runner, HttpBean bean, int retryTimes, float retryInterval,
                                  std::function<bool(const std::string&)> success, HttpFail fail,
                                  std::function<void(bool)> last) {
  // Shared ownership is required: Send calls shared_from_this, and the copies in its callbacks
  // keep the manager alive after this local pointer is gone.
  auto manager = std::make_shared<HttpRetryManager>();
  manager->runner = engine::Handle<engine::Component>(&runner);
  manager->httpBean = std::move(bean);
  manager->retryTimes = retryTimes;
  manager->retryInterval = retryInterval;
  manager->success = std::move(success);
  manager->fail = std::move(fail);
  manager->last = std::move(last);
  manager->Send();
}

void OrvelBase::SetStreamingAssetsRoot(std::string root) {
  std::lock_guard lock(g_mutex);
  g_assetsRoot = std::move(root);
}

std::string OrvelBase::StreamingAssetsRoot() {
  {
    std::lock_guard lock(g_mutex);
    // An empty root means none was set, so the engine's shared assets decide; without those the
    // result is empty too.
    if (!g_assetsRoot.empty()) return g_assetsRoot;
  }
  if (const auto* shared = engine::StreamingAssets::Shared()) return shared->Path().string();
  return {};
}

}  // namespace OrvelNS
