/*
 * Runs coroutines in step with the frame clock, each held in a heap entry whose address stays
 * fixed while the list grows. Start runs a routine to its first suspension; the Entry functions
 * record its current wait and innermost frame, and Tick later polls that wait and resumes that
 * frame. Stopping or finishing a routine destroys its frame but only marks the entry dead, so
 * indices hold during a tick, and Compact drops the dead entries afterwards.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"

namespace engine {
namespace detail {

struct RoutineEntry {
  uint64_t id = 0;
  Routine root;
  std::coroutine_handle<RoutinePromise> active;  // the innermost routine of the await chain
  WaitSlot wait;
  uint64_t waitFrame = 0;  // frame in which the current wait began; polled from the next one
  ObjectHandle owner;
  // Kept apart from `owner` so that Tick can tell an owner that has gone from a routine started
  // without one.
  bool hasOwner = false;
  std::string label;
  const Time* time = nullptr;
  bool running = false;
  bool stopRequested = false;
  // The frame is gone but the entry stays in the list until Compact; `_dead` counts these entries.
  bool dead = false;
};

const Time& EntryTime(RoutineEntry* entry) { return *entry->time; }
void EntrySetWait(RoutineEntry* entry, WaitSlot slot) {
  entry->wait = slot;
  entry->waitFrame = entry->time->FrameCount();
}
void EntrySetActive(RoutineEntry* entry, std::coroutine_handle<RoutinePromise> active) {
  entry->active = active;
}

// Returning the parent's handle resumes it directly, without nesting another resume() call on the
// stack. A root has no parent, so the no-op handle gives control back to RoutineScheduler::Resume,
// which then sees the root done.
std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(
    std::coroutine_handle<RoutinePromise> h) noexcept {
  RoutinePromise& p = h.promise();
  if (p.parent) {
    // Back to the awaiting routine, which rethrows a stored exception in await_resume.
    EntrySetActive(p.entry, p.parent);
    return p.parent;
  }
  return std::noop_coroutine();
}

}  // namespace detail

using detail::RoutineEntry;

namespace {

// `e` must not be null, since rethrowing a null exception_ptr is undefined; Finish checks before
// calling.
std::string Describe(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

RoutineScheduler::RoutineScheduler(const Time& time) : _time(time) {}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, ObjectHandle owner, std::string label) {
  if (!routine.Valid() || routine.Done()) return {};
  auto owned = std::make_unique<RoutineEntry>();
  RoutineEntry& entry = *owned;
  entry.id = _nextId++;
  entry.root = std::move(routine);
  entry.active = entry.root.Native();
  entry.active.promise().entry = &entry;
  entry.owner = owner;
  entry.hasOwner = !owner.IsNull();
  entry.label = label.empty() ? "routine" : std::move(label);
  entry.time = &_time;
  _entries.push_back(std::move(owned));
  const RoutineHandle handle{entry.id};
  // The first stretch runs inside Start, so the routine may already be finished when the caller
  // gets the handle; IsRunning is then false for it.
  Resume(entry);
  return handle;
}

void RoutineScheduler::Resume(RoutineEntry& entry) {
  // The old wait is cleared first. A routine that suspends without setting a new one has no poll
  // and is simply resumed by the next tick.
  entry.wait = {};
  entry.running = true;
  entry.active.resume();
  entry.running = false;
  // Completion is tested before the stop request, so a routine that asked for its own stop and
  // then ran to its end still has its exception logged.
  if (entry.root.Done()) {
    Finish(entry);
  } else if (entry.stopRequested) {
    entry.dead = true;
    ++_dead;
    entry.root.Reset();
  }
}

void RoutineScheduler::Finish(RoutineEntry& entry) {
  // The exception lives in the promise, so it has to be copied out before Reset destroys the
  // frame.
  std::exception_ptr error = entry.root.Native().promise().exception;
  if (!entry.dead) {
    entry.dead = true;
    ++_dead;
  }
  entry.root.Reset();
  if (error) Log::Error("Routine " + entry.label + " failed: " + Describe(error));
}

void RoutineScheduler::Stop(RoutineHandle routine) {
  if (!routine) return;
  for (auto& e : _entries) {
    if (e->id != routine.id || e->dead) continue;
    if (e->running) {
      e->stopRequested = true;  // destroyed as soon as it suspends
    } else {
      // Marked dead before Reset, because destructors in the frame may call back into Stop and
      // must find this entry already skipped. They may also start routines and reallocate
      // `_entries`, hence the return without another loop step.
      e->dead = true;
      ++_dead;
      e->wait = {};
      e->root.Reset();
    }
    return;
  }
}

void RoutineScheduler::StopAllOwnedBy(ObjectId owner) {
  if (owner.IsNull() || _entries.size() == _dead) return;
  // Walks by index because Stop runs destructors that may append to `_entries`, which would
  // invalidate iterators.
  for (size_t i = 0; i < _entries.size(); ++i) {
    RoutineEntry& e = *_entries[i];
    if (!e.dead && e.hasOwner && e.owner.Id() == owner) Stop({e.id});
  }
}

void RoutineScheduler::StopAll() {
  for (size_t i = 0; i < _entries.size(); ++i) {
    RoutineEntry& e = *_entries[i];
    if (!e.dead) Stop({e.id});
  }
  // During a tick the entries must keep their places for Tick's loop, which compacts at its own
  // end.
  if (!_ticking) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle routine) const {
  for (const auto& e : _entries)
    if (e->id == routine.id) return !e->dead && !e->stopRequested;
  return false;
}

size_t RoutineScheduler::Count() const {
  size_t n = 0;
  for (const auto& e : _entries)
    if (!e->dead && !e->stopRequested) ++n;
  return n;
}

void RoutineScheduler::Tick() {
  if (_entries.empty()) return;
  _ticking = true;
  // Routines started during this tick run to their first wait at once; polling starts with the
  // next tick.
  const size_t count = _entries.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineEntry& e = *_entries[i];
    if (e.dead || e.running) continue;
    if (e.hasOwner && !e.owner) {  // the owner went away without stopping it
      Stop({e.id});
      continue;
    }
    // A wait begun in frame 7 is first polled in frame 8, even if the routine started earlier in
    // the same frame as this tick.
    if (e.wait.poll && e.waitFrame == _time.FrameCount()) continue;
    bool ready = true;
    if (e.wait.poll) {
      try {
        ready = e.wait.poll(e.wait.wait, _time);
      } catch (const std::exception& ex) {
        Log::Error("Routine " + e.label + " failed in its wait: " + ex.what());
        Stop({e.id});
        continue;
      } catch (...) {
        Log::Error("Routine " + e.label + " failed in its wait: unknown exception");
        Stop({e.id});
        continue;
      }
    }
    if (ready) Resume(e);
  }
  _ticking = false;
  Compact();
}

double RoutineScheduler::SecondsUntilDue() const {
  double best = std::numeric_limits<double>::infinity();
  for (const auto& e : _entries) {
    if (e->dead || e->stopRequested) continue;
    // Without a poll the next tick resumes the routine, and without a due function only polling
    // can tell, so neither allows any sleep.
    if (!e->wait.poll || !e->wait.due) return 0.0;
    WakeTime when;
    if (!e->wait.due(e->wait.wait, when)) return 0.0;
    double seconds;
    if (when.realtime) {
      seconds = when.at - _time.RealtimeSinceStartup();
    } else {
      if (_time.TimeScale() <= 0.0f) continue;
      // Converts scaled time left to real time: due at 12 with the clock at 10 and a scale of 0.5
      // gives 4 real seconds. The scale was checked above, so this never divides by zero.
      seconds = (when.at - _time.ScaledTime()) / double(_time.TimeScale());
    }
    // An overdue wait counts as 0, not as a negative delay.
    best = std::min(best, std::max(0.0, seconds));
  }
  return best;
}

void RoutineScheduler::Compact() {
  if (_dead == 0) return;
  // Move the dead entries out before freeing them: a frame's destructors may start or stop
  // routines, which must find _entries consistent.
  std::vector<std::unique_ptr<RoutineEntry>> dead;
  // The stable partition keeps the survivors in start order, which is the order Tick resumes them
  // in: live 1, dead 2, live 3 becomes 1, 3, then 2.
  auto it = std::stable_partition(_entries.begin(), _entries.end(),
                                  [](const std::unique_ptr<RoutineEntry>& e) { return !e->dead; });
  for (auto d = it; d != _entries.end(); ++d) dead.push_back(std::move(*d));
  _entries.erase(it, _entries.end());
  _dead = 0;
  dead.clear();
}

}  // namespace engine
