#pragma once
// The SDK's HTTP requests: one request (HttpBean), and a request retried a bounded number of
// times (HttpRetryManager). Requests go through the engine's HTTP client, polled once per frame
// by OrvelHttpPump; waits between attempts are game time on the runner component, so they stop
// while the game is paused and die with the runner.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/net/HttpClient.h"

namespace OrvelNS {

enum class HttpMethod : int32_t { GET = 0, POST = 1, POSTJSON = 2 };

struct HttpBean {
  HttpMethod method = HttpMethod::GET;
  std::string url;
  std::string rawbody;
  std::optional<std::map<std::string, std::string>> headers;
};

using HttpSuccess = std::function<void(const std::string& text)>;
using HttpFail = std::function<void(int64_t code, const std::string& message)>;

// Every request of the SDK shares one client per engine; it is polled at the start of each frame.
class OrvelHttpPump : public engine::Subsystem {
 public:
  explicit OrvelHttpPump(engine::Engine& engine);
  ~OrvelHttpPump() override;
  engine::HttpClient& Client() { return _client; }
  // The engine's pump, created on first use.
  static OrvelHttpPump& Of(engine::Engine& engine);

 private:
  engine::Engine& _engine;
  engine::HttpClient _client;
  engine::HookId _hook;
};

class HttpRetryManager : public std::enable_shared_from_this<HttpRetryManager> {
 public:
  engine::Handle<engine::Component> runner;
  HttpBean httpBean;
  int retryTimes = 0;  // attempts left
  float retryInterval = 0.0f;
  std::function<bool(const std::string& text)> success;
  HttpFail fail;
  std::function<void(bool)> last;

  // Starts an attempt; the manager keeps itself alive until the last callback has run.
  void Send();

 private:
  void Retry();
  void Finish(bool ok);
};

}  // namespace OrvelNS
