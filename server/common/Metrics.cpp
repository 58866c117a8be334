/*
 * Collects request counts and latencies in maps under one mutex and turns them into Prometheus
 * text on demand. A request passes through RequestStarted and later RequestFinished, which must
 * pair up for the in-flight number to return to zero. Counters are bumped through references
 * without the mutex, while gauges are callbacks read during Render.
 */
#include "server/common/Metrics.h"

#include <cstdio>
#include <sstream>

namespace server {
namespace {

// Inclusive upper bounds in seconds. They must stay ascending, because RequestFinished stops at
// the first that fits and Render accumulates in this order.
constexpr double kBuckets[] = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10};
constexpr size_t kBucketCount = sizeof kBuckets / sizeof kBuckets[0];

// A raw quote, backslash or newline in a label value would end it early or break the line-based
// format.
std::string EscapeLabel(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (c == '\\' || c == '"') {
      out.push_back('\\');
      out.push_back(c);
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string FormatDouble(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

}  // namespace

Metrics::Metrics() = default;

void Metrics::RequestFinished(std::string_view route, std::string_view method, int status, double seconds) {
  _inFlight.fetch_sub(1, std::memory_order_relaxed);
  std::lock_guard lock(_mutex);
  ++_requests[{std::string(route), std::string(method), status}];
  RouteStats& stats = _latency[{std::string(route), std::string(method)}];
  // A new map entry has no buckets; sizing them here is what lets Render index every bucket
  // unchecked.
  if (stats.buckets.empty()) stats.buckets.assign(kBucketCount, 0);
  // Only the first fitting bucket is bumped: 0.03 s counts under 0.05. Anything over 10 s lands in
  // no bucket and shows up only in the total count.
  for (size_t i = 0; i < kBucketCount; ++i) {
    if (seconds <= kBuckets[i]) {
      ++stats.buckets[i];
      break;
    }
  }
  ++stats.count;
  stats.sum += seconds;
}

MetricCounter& Metrics::Counter(std::string name, std::string help) {
  std::lock_guard lock(_mutex);
  for (auto& c : _counters) {
    // A name already registered returns the existing counter, and the new help text is ignored.
    if (c.name == name) return *c.counter;
  }
  // The counter lives on the heap, so references handed out earlier survive the vector growing.
  _counters.push_back({std::move(name), std::move(help), std::make_unique<MetricCounter>()});
  return *_counters.back().counter;
}

void Metrics::Gauge(std::string name, std::string help, std::function<double()> read) {
  std::lock_guard lock(_mutex);
  _gauges.push_back({std::move(name), std::move(help), std::move(read)});
}

std::string Metrics::Render() const {
  std::ostringstream out;
  std::lock_guard lock(_mutex);
  out << "# HELP http_requests_total HTTP requests answered, by route, method and status.\n"
         "# TYPE http_requests_total counter\n";
  for (const auto& [key, count] : _requests) {
    const auto& [route, method, status] = key;
    out << "http_requests_total{route=\"" << EscapeLabel(route) << "\",method=\"" << EscapeLabel(method)
        << "\",status=\"" << status << "\"} " << count << "\n";
  }
  out << "# HELP http_request_duration_seconds Time from the request's headers to its answer.\n"
         "# TYPE http_request_duration_seconds histogram\n";
  for (const auto& [key, stats] : _latency) {
    std::string labels = "route=\"" + EscapeLabel(key.first) + "\",method=\"" + EscapeLabel(key.second) + "\"";
    // The format wants each bucket to include all smaller ones: stored counts 2, 0, 3 are written
    // as 2, 2, 5.
    uint64_t cumulative = 0;
    for (size_t i = 0; i < kBucketCount; ++i) {
      cumulative += stats.buckets[i];
      out << "http_request_duration_seconds_bucket{" << labels << ",le=\"" << FormatDouble(kBuckets[i]) << "\"} "
          << cumulative << "\n";
    }
    // The total count serves as the +Inf bucket, which brings in the requests slower than the last
    // bound.
    out << "http_request_duration_seconds_bucket{" << labels << ",le=\"+Inf\"} " << stats.count << "\n";
    out << "http_request_duration_seconds_sum{" << labels << "} " << FormatDouble(stats.sum) << "\n";
    out << "http_request_duration_seconds_count{" << labels << "} " << stats.count << "\n";
  }
  out << "# HELP http_requests_in_flight Requests received and not yet answered.\n"
         "# TYPE http_requests_in_flight gauge\n"
      << "http_requests_in_flight " << _inFlight.load() << "\n";
  for (const auto& c : _counters) {
    out << "# HELP " << c.name << " " << c.help << "\n# TYPE " << c.name << " counter\n"
        << c.name << " " << c.counter->Value() << "\n";
  }
  // The callbacks run with the mutex held, so a gauge must not call Counter, Gauge,
  // RequestFinished or Render on this object; InFlight is atomic and fine.
  for (const auto& g : _gauges) {
    out << "# HELP " << g.name << " " << g.help << "\n# TYPE " << g.name << " gauge\n"
        << g.name << " " << FormatDouble(g.read()) << "\n";
  }
  return out.str();
}

}  // namespace server
