#pragma once
// How the SDK's requests reach the network. The default sends them through the engine's HTTP
// client, one per engine (a subsystem polled in the input-events phase of every frame). Tests
// install a transport of their own with RdmTransport::SetOverride to answer without a server.

#include "engine/net/HttpRequest.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace RdmNS {

// One request as the SDK's routines see it: polled once per frame until done.
struct RdmExchange {
  bool done = false;
  engine::HttpResult result;
  // Set by the transport: drops the request when its routine dies before the answer.
  std::function<void()> cancel;
};

class RdmTransport {
 public:
  virtual ~RdmTransport() = default;
  virtual std::shared_ptr<RdmExchange> Get(const std::string& url, std::chrono::milliseconds timeout) = 0;
  virtual std::shared_ptr<RdmExchange> Post(const std::string& url, std::string body, const std::string& contentType,
                                            std::chrono::milliseconds timeout) = 0;

  // The override when one is set, else the engine's own transport (created on first use).
  static RdmTransport& For(engine::Engine& engine);
  // Null goes back to the engine transport. The override must outlive every request it serves.
  static void SetOverride(std::shared_ptr<RdmTransport> transport);
};

}  // namespace RdmNS
