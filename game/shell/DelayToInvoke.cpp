#include "game/shell/DelayToInvoke.h"

namespace game {

// The parameters live in the coroutine frame, so the action outlives the caller's copy.
engine::Routine DelayToInvoke::DelayToInvokeDo(std::function<void()> action, float delaySeconds) {
  co_await engine::WaitForSeconds(delaySeconds);
  if (action) action();
}

}  // namespace game
