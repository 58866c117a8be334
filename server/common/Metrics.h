#pragma once
// Process metrics in the Prometheus text format: request counts by route, method and status,
// a latency histogram per route, requests in flight, plus counters and gauges a service adds.
// Labels are routes as registered (never raw paths) so that no player id can become a label.
// Thread-safe.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace server {

class MetricCounter {
 public:
  void Add(uint64_t n = 1) { _value.fetch_add(n, std::memory_order_relaxed); }
  uint64_t Value() const { return _value.load(std::memory_order_relaxed); }

 private:
  std::atomic<uint64_t> _value{0};
};

class Metrics {
 public:
  Metrics();

  void RequestStarted() { _inFlight.fetch_add(1, std::memory_order_relaxed); }
  void RequestFinished(std::string_view route, std::string_view method, int status, double seconds);
  int64_t InFlight() const { return _inFlight.load(std::memory_order_relaxed); }

  // Registers a counter once; the reference stays valid for the life of this object.
  MetricCounter& Counter(std::string name, std::string help);
  // A gauge is read when the page is rendered.
  void Gauge(std::string name, std::string help, std::function<double()> read);

  std::string Render() const;

 private:
  struct RouteStats {
    std::vector<uint64_t> buckets;  // cumulative counts are computed at render time
    uint64_t count = 0;
    double sum = 0;
  };
  struct NamedCounter {
    std::string name, help;
    std::unique_ptr<MetricCounter> counter;
  };
  struct NamedGauge {
    std::string name, help;
    std::function<double()> read;
  };

  std::atomic<int64_t> _inFlight{0};
  mutable std::mutex _mutex;
  // key: route, method, status
  std::map<std::tuple<std::string, std::string, int>, uint64_t> _requests;
  std::map<std::pair<std::string, std::string>, RouteStats> _latency;
  std::vector<NamedCounter> _counters;
  std::vector<NamedGauge> _gauges;
};

}  // namespace server
