/*
 * Runs the box animation as a coroutine on the owner's object and pays the slot it stops on.
 * Start, the coroutine and the getters share one State through a shared_ptr, so the coroutine can
 * write to it even after this object is gone. Start makes a fresh State for each draw and refuses
 * while the last one is running; Run clears the flag before paying, and Stop clears it without
 * paying.
 */
#include "reward/prize/LuckyDrawRoutine.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace reward {

namespace {
std::optional<int>& ForcedRandomCount() {
  static std::optional<int> forced;
  return forced;
}
std::function<void(const LuckyDrawRoutine::Step&)>& StepObserver() {
  static std::function<void(const LuckyDrawRoutine::Step&)> observer;
  return observer;
}

// Marks the draw ended however its frame goes away: paid, or destroyed with its object.
struct EndOfDraw {
  bool* running;
  ~EndOfDraw() { *running = false; }
};
}  // namespace

void LuckyDrawRoutine::ForceRandomCount(std::optional<int> randomCount) {
  ForcedRandomCount() = randomCount;
}

void LuckyDrawRoutine::ObserveSteps(std::function<void(const Step&)> observer) {
  StepObserver() = std::move(observer);
}

// The last step has number randomCount + 9 and each step takes its slot by remainder: 30 over 8
// slots gives 39 % 8 = 7. Without slots the answer is 0, which avoids a remainder by zero.
int LuckyDrawRoutine::LandingSlot(int randomCount, int slotCount) {
  return slotCount > 0 ? (randomCount + kSlowSteps - 1) % slotCount : 0;
}

// For 30 this is 3.0 s of constant steps, 0.1 * (1 + 2 + ... + 10) = 5.5 s of slow ones and 0.5 s
// to settle, 9.0 s in all.
double LuckyDrawRoutine::Duration(int randomCount) {
  double slow = 0;
  for (int k = 1; k <= kSlowSteps; ++k) slow += kStepSeconds * k;
  return randomCount * kStepSeconds + slow + kSettleSeconds;
}

bool LuckyDrawRoutine::Start(engine::Component& owner, int slotCount, MoveBox moveBox, Pay pay) {
  if (Running() || slotCount <= 0 || !owner.GetGameObject().ActiveInHierarchy()) return false;
  auto state = std::make_shared<State>();
  // The + 1 makes 49 reachable, as Range leaves its upper bound out. value_or evaluates its
  // argument even when a count is forced, so a forced draw still uses up one random number.
  state->randomCount =
      ForcedRandomCount().value_or(engine::Random::Range(kMinRandomCount, kMaxRandomCount + 1));
  state->running = true;
  _state = state;
  _owner = engine::Handle<engine::Component>(&owner);
  _routine = owner.StartCoroutine(Run(state, slotCount, std::move(moveBox), std::move(pay)));
  if (!_routine) {
    state->running = false;
    return false;
  }
  return true;
}

void LuckyDrawRoutine::Stop() {
  // Running() must be asked before the flag is cleared below, or the coroutine would never be
  // stopped.
  if (engine::Component* owner = _owner.Get())
    if (Running()) owner->StopCoroutine(_routine);
  if (_state) _state->running = false;
  _routine = {};
}

engine::Routine LuckyDrawRoutine::Run(std::shared_ptr<State> state, int slotCount, MoveBox moveBox, Pay pay) {
  // The frame's own copy of `state` outlives this local, so the flag is still valid memory when
  // the destructor writes to it.
  EndOfDraw end{&state->running};
  auto step = [&](int number, int slot, double delay) {
    state->index = slot;
    if (moveBox) moveBox(slot);
    if (const auto& observer = StepObserver()) observer(Step{number, slot, delay});
  };
  // Constant pace.
  for (state->i = 0; state->i < state->randomCount; ++state->i) {
    co_await engine::WaitForSeconds(kStepSeconds);
    step(state->i, state->i % slotCount, kStepSeconds);
  }
  // Ten slowing steps: each waits 0.1 s longer than the one before.
  state->time = kStepSeconds;
  for (int k = 1; k <= kSlowSteps; ++k) {
    const double delay = state->time;
    co_await engine::WaitForSeconds(delay);
    state->time += kStepSeconds;
    step(state->randomCount + k - 1, (state->randomCount + k - 1) % slotCount, delay);
  }
  co_await engine::WaitForSeconds(kSettleSeconds);
  // Cleared before the payment so that `pay` sees no running draw and could start a new one; that
  // draw has its own State, which EndOfDraw of this frame doesn't touch.
  state->running = false;
  if (pay) pay(state->index);
}

}  // namespace reward
