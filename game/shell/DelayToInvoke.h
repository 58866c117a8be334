#pragma once
// A routine that runs an action once after a delay of scaled game time.
//
//   StartCoroutine(DelayToInvoke::DelayToInvokeDo([h] { if (auto* c = h.Get()) c->Open(); }, 2.0f));
//
// The routine belongs to the component it is started on: when that component's object is
// destroyed or deactivated before the delay is over, the action never runs.

#include <functional>

#include "engine/core/Routine.h"

namespace game {

struct DelayToInvoke {
  static engine::Routine DelayToInvokeDo(std::function<void()> action, float delaySeconds);
};

}  // namespace game
