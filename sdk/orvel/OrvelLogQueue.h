#pragma once
// The bounded, thread-safe FIFO of the log pipeline. Producers on any thread; the uploader takes
// batches from the front on the main thread.

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

#include "sdk/orvel/OrvelLogItem.h"

namespace OrvelNS {

class OrvelLogQueue {
 public:
  // False (the item is dropped) when `capacity` items are already queued.
  bool TryEnqueue(OrvelLogItem&& item, size_t capacity) {
    // A full queue turns producers away without taking the lock.
    if (_count.load(std::memory_order_relaxed) >= capacity) return false;
    std::lock_guard lock(_mutex);
    if (_items.size() >= capacity) return false;
    _items.push_back(std::move(item));
    _count.store(_items.size(), std::memory_order_relaxed);
    return true;
  }
  // Up to `max` items from the front, in queue order.
  std::vector<OrvelLogItem> TakeFront(size_t max) {
    std::vector<OrvelLogItem> out;
    std::lock_guard lock(_mutex);
    const size_t n = std::min(max, _items.size());
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      out.push_back(std::move(_items.front()));
      _items.pop_front();
    }
    _count.store(_items.size(), std::memory_order_relaxed);
    return out;
  }
  size_t Count() const { return _count.load(std::memory_order_relaxed); }
  void Clear() {
    std::lock_guard lock(_mutex);
    _items.clear();
    _count.store(0, std::memory_order_relaxed);
  }

 private:
  std::mutex _mutex;
  std::deque<OrvelLogItem> _items;
  std::atomic<size_t> _count{0};
};

}  // namespace OrvelNS
