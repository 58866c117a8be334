/*
 * Sends log lines to stderr, an optional file and any live captures, all held in one process-wide
 * LogSinks behind a mutex. Write holds that mutex for the whole line, so lines from different
 * threads do not mix. Each capture guards its records with a second mutex, taken after the sinks
 * mutex and never the other way round.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace engine {
namespace {

struct LogSinks {
  std::mutex mutex;
  LogLevel minLevel = LogLevel::Debug;
  bool stderrEnabled = true;
  std::ofstream file;
  std::vector<LogCapture*> captures;
};

// Built on first use, so logging works even from the constructors of other static objects.
LogSinks& Sinks() {
  static LogSinks sinks;
  return sinks;
}

}  // namespace

struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<LogRecord> records;
};

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "unknown";
}

void Log::Write(LogLevel level, std::string_view message) {
  auto& sinks = Sinks();
  std::lock_guard lock(sinks.mutex);
  if (level < sinks.minLevel) return;
  if (sinks.stderrEnabled) {
    // The precision form is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                 LogLevelName(level).data(), static_cast<int>(message.size()), message.data());
  }
  if (sinks.file.is_open()) {
    sinks.file << '[' << LogLevelName(level) << "] " << message << '\n';
    // Flushed per line so that the last lines are not left in the stream's buffer if the process
    // dies.
    sinks.file.flush();
  }
  for (LogCapture* capture : sinks.captures) capture->Append({level, std::string(message)});
}

void Log::SetMinLevel(LogLevel level) {
  std::lock_guard lock(Sinks().mutex);
  Sinks().minLevel = level;
}

LogLevel Log::MinLevel() {
  std::lock_guard lock(Sinks().mutex);
  return Sinks().minLevel;
}

void Log::SetStderrEnabled(bool enabled) {
  std::lock_guard lock(Sinks().mutex);
  Sinks().stderrEnabled = enabled;
}

bool Log::SetFile(const std::filesystem::path& path) {
  std::lock_guard lock(Sinks().mutex);
  auto& file = Sinks().file;
  // The old file is closed first, so a failed open leaves no file sink at all.
  if (file.is_open()) file.close();
  if (path.empty()) return true;
  file.open(path, std::ios::app);
  return file.is_open();
}

LogCapture::LogCapture() : _state(new State) {
  std::lock_guard lock(Sinks().mutex);
  Sinks().captures.push_back(this);
}

LogCapture::~LogCapture() {
  {
    // Unregistering under the sinks mutex waits for a Write in progress; after that no thread can
    // reach _state and it can be deleted.
    std::lock_guard lock(Sinks().mutex);
    auto& captures = Sinks().captures;
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
  }
  delete _state;
}

void LogCapture::Append(const LogRecord& record) {
  std::lock_guard lock(_state->mutex);
  _state->records.push_back(record);
}

std::vector<LogRecord> LogCapture::Records() const {
  std::lock_guard lock(_state->mutex);
  return _state->records;
}

std::vector<std::string> LogCapture::Messages() const {
  std::lock_guard lock(_state->mutex);
  std::vector<std::string> messages;
  messages.reserve(_state->records.size());
  for (const auto& record : _state->records) messages.push_back(record.message);
  return messages;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts matching records, not occurrences: "aa" counts once for "a". An empty fragment matches
// every record.
size_t LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(_state->mutex);
  return static_cast<size_t>(std::count_if(_state->records.begin(), _state->records.end(), [&](const LogRecord& r) {
    return r.message.find(fragment) != std::string::npos;
  }));
}

void LogCapture::Clear() {
  std::lock_guard lock(_state->mutex);
  _state->records.clear();
}

}  // namespace engine
