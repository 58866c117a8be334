#include "sdk/rdm/RdmTransport.h"

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"

namespace RdmNS {
namespace {

std::shared_ptr<RdmTransport> g_override;

// The engine's HTTP client for the SDK, living as long as its engine.
class EngineHttpTransport : public RdmTransport, public engine::Subsystem {
 public:
  explicit EngineHttpTransport(engine::Engine& engine) {
    _hook = engine.AddHook(engine::FramePhase::InputEvents, [this](engine::Engine&) { _client.Poll(); });
  }

  std::shared_ptr<RdmExchange> Get(const std::string& url, std::chrono::milliseconds timeout) override {
    auto exchange = std::make_shared<RdmExchange>();
    Track(exchange, _client.Get(url, timeout, Completion(exchange)));
    return exchange;
  }

  std::shared_ptr<RdmExchange> Post(const std::string& url, std::string body, const std::string& contentType,
                                    std::chrono::milliseconds timeout) override {
    auto exchange = std::make_shared<RdmExchange>();
    Track(exchange, _client.Post(url, std::move(body), contentType, {}, timeout, Completion(exchange)));
    return exchange;
  }

 private:
  static engine::HttpCallback Completion(const std::shared_ptr<RdmExchange>& exchange) {
    std::weak_ptr<RdmExchange> weak = exchange;
    return [weak](const engine::HttpResult& result) {
      if (auto live = weak.lock()) {
        live->result = result;
        live->done = true;
      }
    };
  }

  void Track(const std::shared_ptr<RdmExchange>& exchange, const engine::HttpRequestPtr& request) {
    // The client outlives every routine of its engine's objects, so the raw pointer is safe for
    // as long as a routine can call cancel.
    engine::HttpClient* client = &_client;
    exchange->cancel = [client, request] { client->Cancel(request); };
  }

  engine::HttpClient _client;
  engine::HookId _hook;
};

}  // namespace

RdmTransport& RdmTransport::For(engine::Engine& engine) {
  if (g_override) return *g_override;
  if (auto* transport = engine.GetSubsystem<EngineHttpTransport>()) return *transport;
  return engine.AddSubsystem<EngineHttpTransport>(engine);
}

void RdmTransport::SetOverride(std::shared_ptr<RdmTransport> transport) { g_override = std::move(transport); }

}  // namespace RdmNS
