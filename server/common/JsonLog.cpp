/*
 * Builds one JSON object per log line and hands it, under a single mutex, to an installed sink or
 * else to stderr. The level threshold is an atomic checked before any of that work, so a filtered
 * line takes no lock.
 */
#include "server/common/JsonLog.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "server/common/TimeFormat.h"

namespace server {
namespace {

std::mutex gMutex;
std::function<void(std::string_view)> gSink;
std::atomic<int> gMinLevel{static_cast<int>(LogLevel::Info)};

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warn";
    case LogLevel::Error: return "error";
  }
  return "info";
}

}  // namespace

void JsonLog::Write(LogLevel level, std::string_view msg, const nlohmann::json& fields) {
  if (static_cast<int>(level) < gMinLevel.load(std::memory_order_relaxed)) return;
  // The ordered variant keeps insertion order, so each line starts with its time instead of sorted
  // keys.
  nlohmann::ordered_json line;
  line["time"] = FormatIsoUtc(NowUnixMicros());
  line["level"] = LevelName(level);
  line["msg"] = std::string(msg);
  line["fields"] = fields.is_object() ? fields : nlohmann::json::object();
  // Invalid UTF-8 in a field is replaced rather than thrown: a log line must never fail.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // Held through the sink call so that lines never interleave; a sink must therefore not log or
  // call SetSink itself.
  std::lock_guard lock(gMutex);
  if (gSink) {
    gSink(text);
  } else {
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  }
}

void JsonLog::SetMinLevel(LogLevel level) { gMinLevel.store(static_cast<int>(level)); }

void JsonLog::SetSink(std::function<void(std::string_view)> sink) {
  std::lock_guard lock(gMutex);
  gSink = std::move(sink);
}

}  // namespace server
