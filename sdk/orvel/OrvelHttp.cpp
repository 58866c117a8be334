/*
 * Connects requests to the frame loop and repeats failed ones. The pump polls the client each
 * frame, and HttpRetryManager alternates HttpSend with DelayRun until success, exhausted attempts
 * or a vanished runner ends the chain.
 */
#include "sdk/orvel/OrvelHttp.h"

#include "sdk/orvel/OrvelBase.h"

namespace OrvelNS {

OrvelHttpPump::OrvelHttpPump(engine::Engine& engine) : _engine(engine) {
  _hook = _engine.AddHook(engine::FramePhase::InputEvents, [this](engine::Engine&) { _client.Poll(); });
}

// The hook captures this, so it must be removed before _client is destroyed.
OrvelHttpPump::~OrvelHttpPump() { _engine.RemoveHook(_hook); }

OrvelHttpPump& OrvelHttpPump::Of(engine::Engine& engine) {
  if (auto* pump = engine.GetSubsystem<OrvelHttpPump>()) return *pump;
  return engine.AddSubsystem<OrvelHttpPump>(engine);
}

void HttpRetryManager::Send() {
  engine::Component* owner = runner.Get();
  // A vanished runner stops the chain without calling fail or last.
  if (!owner) return;
  auto self = shared_from_this();
  // Counted before sending: a start value of 3 goes to 2, 1, 0 and gives up to three attempts,
  // while 1 or 0 gives one.
  --retryTimes;
  OrvelBase::HttpSend(
      *owner, httpBean,
      [self](const std::string& text) {
        // Without a success function any good answer counts; a false return is retried like a
        // failure.
        if (!self->success || self->success(text)) {
          self->Finish(true);
        } else if (self->retryTimes >= 1) {
          self->Retry();
        } else {
          if (self->fail) self->fail(-1, "http is success but parse erorr and retry time is limited");
          self->Finish(false);
        }
      },
      [self](int64_t code, const std::string& message) {
        if (self->retryTimes >= 1) {
          self->Retry();
        } else {
          if (self->fail) self->fail(-1, "retry time is limited " + std::to_string(code) + " " + message);
          self->Finish(false);
        }
      });
}

void HttpRetryManager::Retry() {
  engine::Component* owner = runner.Get();
  if (!owner) return;
  auto self = shared_from_this();
  OrvelBase::DelayRun(*owner, retryInterval, [self] { self->Send(); });
}

void HttpRetryManager::Finish(bool ok) {
  if (last) last(ok);
}

}  // namespace OrvelNS
