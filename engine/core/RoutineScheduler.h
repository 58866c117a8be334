#pragma once
// Runs the started routines of one Engine. Components start routines through
// Component::StartCoroutine; code without a component (a subsystem) may start owner-less ones
// here, which live until they finish or are stopped.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine until its first suspension. `owner` (may be null) ties its life to an
  // object: once the owner is gone the routine is destroyed unrun. `label` names it in logs.
  RoutineHandle Start(Routine routine, ObjectHandle owner = {}, std::string label = {});
  // Destroys the routine's frame (after it suspends, if it is the one running). Stale or null
  // handles are ignored.
  void Stop(RoutineHandle routine);
  void StopAllOwnedBy(ObjectId owner);
  void StopAll();
  bool IsRunning(RoutineHandle routine) const;
  size_t Count() const;

  // The routines phase: polls each routine's wait and resumes those that are ready.
  void Tick();

  // Real seconds from now until the earliest wait that knows its time is ready (0: one is due
  // or a routine waits on something only a poll can tell; +inf: none). A scaled wait at time
  // scale 0 never comes due.
  double SecondsUntilDue() const;

 private:
  void Resume(detail::RoutineEntry& entry);
  void Finish(detail::RoutineEntry& entry);
  void Compact();

  const Time& _time;
  std::vector<std::unique_ptr<detail::RoutineEntry>> _entries;
  uint64_t _nextId = 1;
  size_t _dead = 0;
  bool _ticking = false;
};

}  // namespace engine
