#pragma once
// The toolkit's short delays: wait `seconds` of scaled game time, then run `action` once. Start
// it on the component it belongs to; it dies unrun with that component's object (destroyed or
// deactivated).

#include <functional>

#include "engine/core/Routine.h"

namespace game::detail {

engine::Routine DelayedCall(std::function<void()> action, double seconds);

}  // namespace game::detail
