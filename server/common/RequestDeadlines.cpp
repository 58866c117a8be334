#include "server/common/RequestDeadlines.h"

#include <algorithm>
#include <limits>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <utility>

namespace server {

RequestDeadlines::RequestDeadlines(std::chrono::milliseconds limit, std::function<void(size_t)> onCutOff)
    : _limitNs(std::chrono::duration_cast<std::chrono::nanoseconds>(limit).count()),
      // A connection outlives its deadline by at most a quarter of the limit.
      _period(std::clamp(limit / 4, std::chrono::milliseconds(50), std::chrono::milliseconds(1000))),
      _onCutOff(std::move(onCutOff)) {}

RequestDeadlines::~RequestDeadlines() {
  StopSweeping();
  for (Entry* e : _entries) delete e;
}

void RequestDeadlines::StartSweeping() {
  std::lock_guard lock(_mutex);
  if (_sweeper.joinable() || _limitNs == 0) return;
  _stop = false;
  _sweeper = std::thread([this] {
    std::unique_lock lock(_mutex);
    while (!_stop) {
      _wake.wait_for(lock, _period, [this] { return _stop; });
      if (_stop) break;
      lock.unlock();
      size_t closed = Sweep(Clock::now());
      if (_onCutOff) _onCutOff(closed);
      lock.lock();
    }
  });
}

void RequestDeadlines::StopSweeping() {
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  if (_sweeper.joinable()) _sweeper.join();
}

RequestDeadlines::Entry* RequestDeadlines::Opened(int fd, size_t limit) {
  auto* entry = new Entry;
  entry->fd = fd;
  entry->owner = std::this_thread::get_id();
  Receiving(*entry);
  entry->receivingSince = Nanos(Clock::now());
  std::lock_guard lock(_mutex);
  if (limit > 0 && _entries.size() >= limit) {
    // Only connections waiting for a request can go: one in a handler or being answered
    // (deadline 0) finishes. The new one is not among them yet.
    Entry* victim = nullptr;
    for (Entry* e : _entries) {
      int64_t deadline = e->deadline.load();
      if (deadline == 0 || deadline == kCutOff) continue;
      if (!victim || e->receivingSince.load() < victim->receivingSince.load()) victim = e;
    }
    if (victim) {
      int64_t deadline = victim->deadline.load();
      if (victim->deadline.compare_exchange_strong(deadline, kCutOff)) {
        shutdown(victim->fd, SHUT_RDWR);
        ++_evicted;
      }
    }
  }
  _entries.insert(entry);
  return entry;
}

size_t RequestDeadlines::TakeEvicted() {
  std::lock_guard lock(_mutex);
  return std::exchange(_evicted, 0);
}

void RequestDeadlines::Closed(Entry* entry) {
  if (!entry) return;
  {
    std::lock_guard lock(_mutex);
    _entries.erase(entry);
  }
  delete entry;
}

void RequestDeadlines::Receiving(Entry& entry) {
  int64_t now = Nanos(Clock::now());
  entry.receivingSince = now;
  // Without a limit a receiving connection still needs a non-zero mark, so that it can be
  // told from one in a handler when room must be made; it is never reached.
  int64_t target = _limitNs == 0 ? std::numeric_limits<int64_t>::max() : now + 2 * _limitNs;
  int64_t expected = entry.deadline.load();
  // A connection already cut off stays cut off.
  if (expected != kCutOff) entry.deadline.compare_exchange_strong(expected, target);
}

void RequestDeadlines::RequestLineIn(Entry& entry) {
  entry.headersPending = true;
  if (_limitNs == 0) return;
  int64_t target = std::min(entry.receivingSince.load() + 2 * _limitNs, Nanos(Clock::now()) + _limitNs);
  int64_t expected = entry.deadline.load();
  if (expected != kCutOff) entry.deadline.compare_exchange_strong(expected, target);
}

void RequestDeadlines::RequestIn(Entry& entry) {
  int64_t expected = entry.deadline.load();
  if (expected != kCutOff) entry.deadline.compare_exchange_strong(expected, 0);
}

bool RequestDeadlines::Expired(const Entry& entry) const {
  int64_t deadline = entry.deadline.load();
  return deadline == kCutOff || (deadline != 0 && Nanos(Clock::now()) > deadline);
}

bool RequestDeadlines::AnswerInsteadOfLibrary(const std::function<bool(const Entry&)>& send) {
  std::lock_guard lock(_mutex);
  Entry* target = nullptr;
  for (Entry* e : _entries) {
    if (!e->headersPending || e->owner != std::this_thread::get_id()) continue;
    if (target) return false;
    target = e;
  }
  if (!target) return false;
  target->headersPending = false;
  bool sent = send(*target);
  shutdown(target->fd, SHUT_RDWR);
  return sent;
}

size_t RequestDeadlines::CloseIdle() {
  std::lock_guard lock(_mutex);
  size_t closed = 0;
  for (Entry* e : _entries) {
    // Receiving (a deadline set, not in a handler), no request line seen, nothing unread.
    int64_t deadline = e->deadline.load();
    if (!e->answeredOne || e->headersPending || deadline == 0 || deadline == kCutOff) continue;
    int unread = 0;
    if (ioctl(e->fd, FIONREAD, &unread) != 0 || unread > 0) continue;
    shutdown(e->fd, SHUT_RDWR);
    ++closed;
  }
  return closed;
}

size_t RequestDeadlines::Sweep(Clock::time_point now) {
  int64_t t = Nanos(now);
  size_t closed = 0;
  std::lock_guard lock(_mutex);
  for (Entry* e : _entries) {
    int64_t deadline = e->deadline.load();
    if (deadline <= 0 || t <= deadline) continue;
    if (!e->deadline.compare_exchange_strong(deadline, kCutOff)) continue;  // its request just came in
    shutdown(e->fd, SHUT_RDWR);
    ++closed;
  }
  return closed;
}

}  // namespace server
