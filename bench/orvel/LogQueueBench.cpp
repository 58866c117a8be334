// AddLog from 8 threads, one million items in all, against a plain mutex-and-deque queue doing
// the same: each producer builds the same log item and queues it while one consumer takes
// batches of 100 from the front, as the uploader does. Rounds alternate between the two; the
// medians are compared. The SDK's queue must reach at least 0.8 times the baseline's rate.
//
// The queue's cap is raised to the item count here so that neither side drops anything.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "sdk/orvel/OrvelAnalytics.h"
#include "sdk/orvel/OrvelLogItem.h"

namespace {

constexpr int kThreads = 8;
constexpr int kItems = 1000000;
constexpr int kRounds = 5;

using Clock = std::chrono::steady_clock;

OrvelNS::OrvelLogItem MakeItem(int i) {
  return OrvelNS::OrvelLogItem("bench_event", OrvelNS::OrvelLogItem::Params{{"n", std::to_string(i)}});
}

class PlainQueue {
 public:
  void Push(OrvelNS::OrvelLogItem&& item) {
    std::lock_guard lock(_mutex);
    _items.push_back(std::move(item));
  }
  size_t TakeFront(size_t max) {
    std::lock_guard lock(_mutex);
    size_t n = std::min(max, _items.size());
    for (size_t i = 0; i < n; ++i) _items.pop_front();
    return n;
  }

 private:
  std::mutex _mutex;
  std::deque<OrvelNS::OrvelLogItem> _items;
};

template <class Push, class Take>
double Run(Push push, Take take) {
  std::atomic<bool> producing{true};
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  size_t consumed = 0;
  std::thread consumer([&] {
    while (producing.load(std::memory_order_acquire) || consumed < static_cast<size_t>(kItems)) {
      size_t n = take();
      consumed += n;
      if (n == 0) std::this_thread::yield();
    }
  });
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&, t] {
      ++ready;
      while (!go.load(std::memory_order_acquire)) std::this_thread::yield();
      for (int i = t; i < kItems; i += kThreads) push(MakeItem(i));
    });
  }
  while (ready.load() < kThreads) std::this_thread::yield();
  const auto start = Clock::now();
  go = true;
  for (auto& p : producers) p.join();
  producing = false;
  consumer.join();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  auto& analytics = OrvelNS::OrvelAnalytics::instance;
  analytics.maxQueueSize = kItems;
  std::vector<double> sdk, plain;
  for (int round = 0; round < kRounds; ++round) {
    sdk.push_back(Run([&](OrvelNS::OrvelLogItem&& item) { analytics.AddLog(std::move(item)); },
                      [&] { return analytics.queues.TakeFront(100).size(); }));
    PlainQueue queue;
    plain.push_back(Run([&](OrvelNS::OrvelLogItem&& item) { queue.Push(std::move(item)); },
                        [&] { return queue.TakeFront(100); }));
  }
  const double sdkRate = kItems / Median(sdk), plainRate = kItems / Median(plain);
  std::printf("AddLog, %d threads, %d items (median of %d rounds)\n", kThreads, kItems, kRounds);
  std::printf("  OrvelAnalytics.AddLog      %10.0f items/s\n", sdkRate);
  std::printf("  mutex + deque (baseline)   %10.0f items/s\n", plainRate);
  std::printf("  ratio                      %10.2f (goal: at least 0.80)\n", sdkRate / plainRate);
  return sdkRate / plainRate >= 0.8 ? 0 : 1;
}
