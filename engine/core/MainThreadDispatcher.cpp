/*
 * Lets any thread queue jobs that run where Drain is called. Post appends under the mutex and then
 * calls the wakeup; Drain swaps the queue out and runs it unlocked. After Close, new jobs are
 * dropped.
 */
#include "engine/core/MainThreadDispatcher.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

void MainThreadDispatcher::Post(std::function<void()> job) {
  if (!job) return;
  std::shared_ptr<const std::function<void()>> wakeup;
  {
    std::lock_guard lock(_mutex);
    if (_closed) return;
    _queue.push_back(std::move(job));
    _queued.store(_queue.size(), std::memory_order_release);
    wakeup = _wakeup;
  }
  // Called outside the lock so that the wakeup may use the dispatcher itself; the shared pointer
  // keeps it alive if SetWakeup replaces it meanwhile.
  if (wakeup && *wakeup) (*wakeup)();
}

void MainThreadDispatcher::SetWakeup(std::function<void()> wakeup) {
  auto shared = wakeup ? std::make_shared<const std::function<void()>>(std::move(wakeup)) : nullptr;
  std::lock_guard lock(_mutex);
  _wakeup = std::move(shared);
}

size_t MainThreadDispatcher::Drain() {
  // Skips the lock when idle; a job that just misses this check waits for the next Drain.
  if (_queued.load(std::memory_order_acquire) == 0) return 0;
  {
    std::lock_guard lock(_mutex);
    _running.swap(_queue);
    _queued.store(0, std::memory_order_release);
  }
  // Run outside the lock: a job may post again (it then runs next frame).
  const size_t count = _running.size();
  for (auto& job : _running) {
    try {
      job();
    } catch (const std::exception& e) {
      Log::Error(std::string("Main-thread job failed: ") + e.what());
    } catch (...) {
      Log::Error("Main-thread job failed: unknown exception");
    }
  }
  _running.clear();
  return count;
}

size_t MainThreadDispatcher::Pending() const {
  std::lock_guard lock(_mutex);
  return _queue.size();
}

void MainThreadDispatcher::Close() {
  // Declared outside the locked block, so the jobs' captures are destroyed after the mutex is
  // released.
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard lock(_mutex);
    _closed = true;
    _wakeup.reset();
    dropped.swap(_queue);
    _queued.store(0, std::memory_order_release);
  }
}

}  // namespace engine
