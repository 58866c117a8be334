#pragma once
// The highlight animation of the lucky draws: a selection box steps over the slots, first at a
// constant pace, then slowing down over ten steps, and the slot where it stops is paid. There
// are no weights: the random number of constant steps decides the slot.
//
//   _draw.Start(*this, slotCount,
//               [this](int slot) { MoveBoxTo(slot); },
//               [this](int slot) { Pay(slot); });
//
// randomCount is drawn from engine::Random in [30, 49]. The box makes randomCount steps of
// 0.1 s over slots 0, 1, ... (mod n), then ten steps whose waits are 0.1, 0.2, ... 1.0 s, then
// after 0.5 s pays slot (randomCount + 9) mod n. The routine runs on the owner's object, so
// hiding (deactivating) the panel ends it without paying. Main thread only.

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace reward {

class LuckyDrawRoutine {
 public:
  static constexpr int kMinRandomCount = 30;
  static constexpr int kMaxRandomCount = 49;  // inclusive
  static constexpr double kStepSeconds = 0.1;
  static constexpr int kSlowSteps = 10;
  static constexpr double kSettleSeconds = 0.5;

  // One move of the box, as tests observe it: its number from 0 (randomCount + 10 in all),
  // the slot it moves to and the wait before it.
  struct Step {
    int number = 0;
    int slot = 0;
    double delay = 0;
  };
  using MoveBox = std::function<void(int slot)>;
  using Pay = std::function<void(int slot)>;

  // Starts a draw over `slotCount` slots on `owner` (its panel). False, and nothing runs, when
  // a draw is already running, there are no slots or the owner's object is inactive.
  bool Start(engine::Component& owner, int slotCount, MoveBox moveBox, Pay pay);
  // Ends a running draw without paying (a panel whose closing animates calls it as it starts
  // to close, before its object goes inactive).
  void Stop();
  // A draw is under way: started and neither paid nor ended by its object going away.
  bool Running() const { return _state && _state->running; }
  // The state of the last draw.
  int RandomCount() const { return _state ? _state->randomCount : 0; }
  int Index() const { return _state ? _state->index : 0; }

  // The slot a draw pays: (randomCount + 9) mod slotCount.
  static int LandingSlot(int randomCount, int slotCount);
  // Seconds from the start to the payment.
  static double Duration(int randomCount);

  // Tests: the randomCount every following draw uses instead of a random one (nothing: random
  // again), and an observer told of every move of the box.
  static void ForceRandomCount(std::optional<int> randomCount);
  static void ObserveSteps(std::function<void(const Step&)> observer);

 private:
  struct State {
    bool running = false;
    int randomCount = 0;
    int index = 0;    // slot under the box
    double time = 0;  // the current step delay
    int i = 0;        // step counter
  };
  static engine::Routine Run(std::shared_ptr<State> state, int slotCount, MoveBox moveBox, Pay pay);

  std::shared_ptr<State> _state;
  engine::Handle<engine::Component> _owner;
  engine::RoutineHandle _routine;
};

}  // namespace reward
