#pragma once
// Internal to server/common: a fixed set of threads running posted jobs in order of arrival.
// Stop() runs every job already posted, then joins; jobs posted afterwards run on the caller.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

class WorkerPool {
 public:
  explicit WorkerPool(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) _threads.emplace_back([this] { Run(); });
  }
  ~WorkerPool() { Stop(); }
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void Post(std::function<void()> job) {
    {
      std::lock_guard lock(_mutex);
      if (!_stopping) {
        _jobs.push_back(std::move(job));
        _wake.notify_one();
        return;
      }
    }
    job();
  }

  // Jobs posted and not yet started.
  size_t Backlog() const {
    std::lock_guard lock(_mutex);
    return _jobs.size();
  }

  void Stop() {
    {
      std::lock_guard lock(_mutex);
      _stopping = true;
    }
    _wake.notify_all();
    for (auto& t : _threads) {
      if (t.joinable()) t.join();
    }
  }

 private:
  void Run() {
    while (true) {
      std::function<void()> job;
      {
        std::unique_lock lock(_mutex);
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        if (_jobs.empty()) return;
        job = std::move(_jobs.front());
        _jobs.pop_front();
      }
      job();
    }
  }

  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<std::function<void()>> _jobs;
  bool _stopping = false;
  std::vector<std::thread> _threads;
};

}  // namespace server
