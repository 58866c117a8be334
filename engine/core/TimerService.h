#pragma once
// Callbacks after N seconds, once or repeating, on scaled or real time. Timers fire in the
// timers phase of the frame (after routines), earliest due first, ties in scheduling order.
//
// Ownership: a timer with an owner dies with it (it is dropped unfired once the owner is
// destroyed); a timer without one outlives whatever scheduled it and runs until it fires or is
// cancelled. Either way capture handles in the callback, never raw pointers.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Time.h"

namespace engine {

enum class TimeKind { Scaled, Realtime };

struct TimerId {
  uint64_t id = 0;
  constexpr explicit operator bool() const { return id != 0; }
  constexpr bool operator==(const TimerId&) const = default;
};

struct TimerOptions {
  bool loop = false;
  TimeKind clock = TimeKind::Scaled;
  ObjectHandle owner;  // null: the timer is owner-less
};

class TimerService {
 public:
  explicit TimerService(const Time& time);

  // Fires `callback` after `seconds` (a repeating timer then every `seconds`; a repeating
  // interval must be > 0, else it is scheduled as one-shot and a warning is logged). A timer
  // due in the current timers phase fires on the next frame at the earliest. A repeating timer
  // fires at most once per frame; intervals missed within one frame are skipped, not replayed.
  TimerId Schedule(double seconds, std::function<void()> callback, TimerOptions options = {});
  TimerId After(double seconds, std::function<void()> callback, ObjectHandle owner = {}) {
    return Schedule(seconds, std::move(callback), {false, TimeKind::Scaled, owner});
  }
  TimerId Every(double seconds, std::function<void()> callback, ObjectHandle owner = {}) {
    return Schedule(seconds, std::move(callback), {true, TimeKind::Scaled, owner});
  }

  // Returns false for an unknown, fired or already cancelled id.
  bool Cancel(TimerId timer);
  void CancelAllOwnedBy(ObjectId owner);
  // Cancels every timer, owner-less ones included (also from inside a timer callback).
  void CancelAll();
  bool IsScheduled(TimerId timer) const;
  size_t Count() const;

  // The timers phase.
  void Tick();

  // Real seconds from now until the earliest live timer is due (0: one is due; +inf: none). A
  // scaled timer at time scale 0 never comes due.
  double SecondsUntilDue() const;

 private:
  struct Timer {
    uint64_t id;
    double due;
    double interval;
    bool loop;
    TimeKind clock;
    ObjectHandle owner;
    bool hasOwner;
    bool cancelled;
    std::function<void()> callback;
  };
  double Now(TimeKind clock) const;

  const Time& _time;
  std::vector<Timer> _timers;  // in scheduling order
  std::vector<std::pair<double, size_t>> _due;  // reused by Tick
  uint64_t _nextId = 1;
  bool _ticking = false;
};

}  // namespace engine
