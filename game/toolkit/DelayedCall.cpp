/*
 * Suspends for the given delay, then runs the action unless it is empty.
 */
#include "game/toolkit/DelayedCall.h"

namespace game::detail {

engine::Routine DelayedCall(std::function<void()> action, double seconds) {
  co_await engine::WaitForSeconds(seconds);
  if (action) action();
}

}  // namespace game::detail
