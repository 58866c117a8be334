/*
 * Keeps a flat list of timers and, on each tick, fires the due ones in order of their due time.
 * Scheduling stamps an absolute due time read from the timer's own clock, and Tick compares it
 * with that same clock. Cancelling only marks an entry; Tick alone erases entries, so indices into
 * the list hold while callbacks run. The queries treat a timer whose owner is gone as dead even
 * before Tick has marked it.
 */
#include "engine/core/TimerService.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"

namespace engine {

TimerService::TimerService(const Time& time) : _time(time) {}

double TimerService::Now(TimeKind clock) const {
  return clock == TimeKind::Scaled ? _time.ScaledTime() : _time.RealtimeSinceStartup();
}

TimerId TimerService::Schedule(double seconds, std::function<void()> callback, TimerOptions options) {
  if (!callback) return {};
  // Written as a negated test so that NaN, which fails every comparison, becomes 0 along with
  // negative delays.
  if (!(seconds >= 0.0)) seconds = 0.0;
  if (options.loop && seconds <= 0.0) {
    Log::Warning("A repeating timer needs an interval above 0; scheduled once instead");
    options.loop = false;
  }
  Timer t;
  // Ids start at 1, so the empty TimerId returned for a null callback matches no timer.
  t.id = _nextId++;
  t.due = Now(options.clock) + seconds;
  t.interval = seconds;
  t.loop = options.loop;
  t.clock = options.clock;
  t.owner = options.owner;
  t.hasOwner = !options.owner.IsNull();
  t.cancelled = false;
  t.callback = std::move(callback);
  _timers.push_back(std::move(t));
  return {_timers.back().id};
}

bool TimerService::Cancel(TimerId timer) {
  for (auto& t : _timers) {
    if (t.id != timer.id) continue;
    if (t.cancelled) return false;
    t.cancelled = true;
    return true;
  }
  return false;
}

void TimerService::CancelAllOwnedBy(ObjectId owner) {
  for (auto& t : _timers)
    if (t.hasOwner && t.owner.Id() == owner) t.cancelled = true;
}

void TimerService::CancelAll() {
  for (auto& t : _timers) t.cancelled = true;
}

bool TimerService::IsScheduled(TimerId timer) const {
  for (const auto& t : _timers)
    if (t.id == timer.id) return !t.cancelled && (!t.hasOwner || t.owner);
  return false;
}

size_t TimerService::Count() const {
  size_t n = 0;
  for (const auto& t : _timers)
    if (!t.cancelled && (!t.hasOwner || t.owner)) ++n;
  return n;
}

double TimerService::SecondsUntilDue() const {
  double best = std::numeric_limits<double>::infinity();
  for (const auto& t : _timers) {
    if (t.cancelled || (t.hasOwner && !t.owner)) continue;
    double seconds = t.due - Now(t.clock);
    if (t.clock == TimeKind::Scaled) {
      if (_time.TimeScale() <= 0.0f) continue;
      // Converts scaled seconds to real ones: 3 scaled seconds at time scale 2 pass in 1.5 real
      // seconds.
      seconds /= double(_time.TimeScale());
    }
    best = std::min(best, std::max(0.0, seconds));
  }
  return best;
}

void TimerService::Tick() {
  // A callback that calls Tick again returns here, which keeps the outer pass's due list and
  // indices intact.
  if (_ticking || _timers.empty()) return;
  _ticking = true;
  // Due timers of this tick, earliest first; ties keep scheduling order (ids grow).
  const size_t count = _timers.size();
  std::vector<std::pair<double, size_t>>& due = _due;
  due.clear();
  for (size_t i = 0; i < count; ++i) {
    Timer& t = _timers[i];
    if (t.cancelled) continue;
    if (t.hasOwner && !t.owner) {
      t.cancelled = true;
      continue;
    }
    // The tolerance lets a timer fire when rounding has left its due time a hair past now.
    if (t.due <= Now(t.clock) + 1e-9) due.emplace_back(t.due, i);
  }
  std::stable_sort(due.begin(), due.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [when, index] : due) {
    (void)when;
    // Re-check: an earlier callback may have cancelled it or destroyed its owner.
    Timer& t = _timers[index];
    if (t.cancelled || (t.hasOwner && !t.owner)) {
      t.cancelled = true;
      continue;
    }
    // Moved out: the callback may schedule timers, which can reallocate _timers (indices stay
    // valid until the erase below, references do not).
    std::function<void()> callback = std::move(t.callback);
    const bool loop = t.loop;
    if (t.loop) {
      const double now = Now(t.clock);
      // Stepping from the old due time avoids drift. With interval 1 and due 5, a tick at 5.2
      // gives 6; a tick at 7.5 finds 6 already past and restarts from now, giving 8.5.
      t.due += t.interval;
      if (t.due <= now) t.due = now + t.interval;
    } else {
      // Marked before the call, so inside its own callback a one-shot timer already counts as
      // fired and Cancel returns false for it.
      t.cancelled = true;
    }
    try {
      callback();
    } catch (const std::exception& e) {
      Log::Error(std::string("Timer callback failed: ") + e.what());
    } catch (...) {
      Log::Error("Timer callback failed: unknown exception");
    }
    // A repeating timer gets its callback back unless it was cancelled during the call; in that
    // case the entry is erased below.
    if (loop && !_timers[index].cancelled) _timers[index].callback = std::move(callback);
  }
  std::erase_if(_timers, [](const Timer& t) { return t.cancelled; });
  _ticking = false;
}

}  // namespace engine
