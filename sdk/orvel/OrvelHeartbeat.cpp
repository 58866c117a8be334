/*
 * Logs heartbeat events from an endless coroutine whose waits double up to a limit; Start sets the
 * shared interval and launches the loop, which ends when the runner is gone.
 */
#include "sdk/orvel/OrvelHeartbeat.h"

#include <cmath>

#include "engine/core/Time.h"
#include "sdk/orvel/OrvelAnalytics.h"
#include "sdk/orvel/OrvelEvent.h"

namespace OrvelNS {

OrvelHeartbeat OrvelHeartbeat::instance;

void OrvelHeartbeat::Start(engine::Component& owner) {
  runner = engine::Handle<engine::Component>(&owner);
  nextInterval = interval / 2;
  SendHeartbeat();
}

void OrvelHeartbeat::SendHeartbeat() {
  if (engine::Component* owner = runner.Get()) owner->StartCoroutine(Loop());
}

engine::Routine OrvelHeartbeat::Loop() {
  for (;;) {
    engine::Component* owner = runner.Get();
    if (!owner) co_return;
    // The small addition keeps a time such as 29.9999999 from being reported as 29.
    const auto passTime = static_cast<long long>(std::floor(owner->GetTime().ScaledTime() + 1e-6));
    OrvelAnalytics::instance.AddLog(
        OrvelLogItem(OrvelEvent::HEARTBEAT, OrvelLogItem::Params{{"passTime", std::to_string(passTime)}}));
    // From 5 the waits run 10, 20, 40, 80, 160, 320, then 300: the limit is tested before
    // doubling, so 160 still becomes 320.
    nextInterval = nextInterval < maxInterval ? nextInterval * 2 : maxInterval;
    co_await engine::WaitForSeconds(nextInterval);
  }
}

}  // namespace OrvelNS
