#pragma once
// Log lines that can repeat without bound (a flood of refused connections, a storage that
// keeps failing): the first line of each message is written at once; later ones within the
// interval are only counted, and one summary line per interval carries the count
// ({"msg": the same message, "fields": {...the latest fields, "repeated": N, "seconds": S}}).
// Summaries are written by the next line of the message after the interval, by Flush()
// (called periodically by its owner) and at destruction. Thread-safe.

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/common/JsonLog.h"

namespace server {

class RepeatedLog {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RepeatedLog(std::chrono::milliseconds interval = std::chrono::seconds(10)) : _interval(interval) {}
  ~RepeatedLog() { Flush(Clock::time_point::max()); }
  RepeatedLog(const RepeatedLog&) = delete;
  RepeatedLog& operator=(const RepeatedLog&) = delete;

  void Write(LogLevel level, std::string_view msg, const nlohmann::json& fields = nullptr,
             Clock::time_point now = Clock::now());
  void Warn(std::string_view msg, const nlohmann::json& fields = nullptr) {
    Write(LogLevel::Warn, msg, fields);
  }
  void Error(std::string_view msg, const nlohmann::json& fields = nullptr) {
    Write(LogLevel::Error, msg, fields);
  }
  // Writes the summary of every message whose interval has ended by `now`.
  void Flush(Clock::time_point now = Clock::now());

 private:
  struct Window {
    Clock::time_point start;
    LogLevel level = LogLevel::Info;
    size_t suppressed = 0;
    nlohmann::json fields;
  };
  void Summarise(const std::string& msg, Window& w, Clock::time_point now);

  const std::chrono::milliseconds _interval;
  std::mutex _mutex;
  std::map<std::string, Window, std::less<>> _windows;
};

}  // namespace server
