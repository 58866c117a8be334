#pragma once
// The engine log: levelled lines to stderr and, once a file is set, to that file too.
// Thread-safe: the SDKs log from worker threads. Tests read exact lines through LogCapture.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

std::string_view LogLevelName(LogLevel level);

struct LogRecord {
  LogLevel level;
  std::string message;
};

class Log {
 public:
  static void Write(LogLevel level, std::string_view message);
  static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }

  // Lines below this level are dropped before they reach any sink (captures included).
  static void SetMinLevel(LogLevel level);
  static LogLevel MinLevel();
  static void SetStderrEnabled(bool enabled);
  // Appends every later line to `path`; an empty path closes the file. Returns false when
  // the file cannot be opened (the log then keeps writing to stderr only).
  static bool SetFile(const std::filesystem::path& path);
};

// Records every line written while it is alive (nested captures each see every line).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogRecord> Records() const;
  std::vector<std::string> Messages() const;
  // True when some recorded line contains `fragment`.
  bool Contains(std::string_view fragment) const;
  size_t Count(std::string_view fragment) const;
  void Clear();

 private:
  friend class Log;
  void Append(const LogRecord& record);
  struct State;
  State* _state;
};

}  // namespace engine
