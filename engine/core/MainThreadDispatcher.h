#pragma once
// The one door from other threads into game code: any thread posts a job, the frame loop runs
// every job posted so far once per frame, at the start of the input-events phase, on the main
// thread. Jobs posted while the queue drains run on the next frame.
//
// Held through a shared_ptr so a worker thread can keep posting safely after the engine is
// gone (such jobs are dropped, never run).

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadDispatcher {
 public:
  void Post(std::function<void()> job);
  // Runs the jobs queued so far, in posting order; returns how many ran. An exception from a
  // job is logged and the remaining jobs still run. Main thread only.
  size_t Drain();
  size_t Pending() const;
  // Drops every pending job and refuses later posts (the engine calls it on shutdown).
  void Close();
  // Called on the posting thread after each accepted post, outside the lock: a frame loop
  // asleep in a wait for events sets it to wake up. Set it before worker threads start.
  void SetWakeup(std::function<void()> wakeup);

 private:
  mutable std::mutex _mutex;
  std::vector<std::function<void()>> _queue;
  std::vector<std::function<void()>> _running;
  bool _closed = false;
  std::shared_ptr<const std::function<void()>> _wakeup;  // read under the lock, called outside
  std::atomic<size_t> _queued{0};  // lets an idle Drain skip the lock
};

}  // namespace engine
