#pragma once
// Structured log lines for the services: one JSON object per line on stderr,
// {"time":..., "level":..., "msg":..., "fields":{...}}.
//
// Only what the caller passes is written. Callers must never pass secrets or personal data:
// no accounts, e-mail addresses, postal addresses, keys, tokens or request bodies. Log ids,
// counts, routes and status codes instead. Thread-safe; each line is written whole.

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace server {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

class JsonLog {
 public:
  // `fields` must be a JSON object (or null for none).
  static void Write(LogLevel level, std::string_view msg, const nlohmann::json& fields = nullptr);
  static void Debug(std::string_view msg, const nlohmann::json& fields = nullptr) { Write(LogLevel::Debug, msg, fields); }
  static void Info(std::string_view msg, const nlohmann::json& fields = nullptr) { Write(LogLevel::Info, msg, fields); }
  static void Warn(std::string_view msg, const nlohmann::json& fields = nullptr) { Write(LogLevel::Warn, msg, fields); }
  static void Error(std::string_view msg, const nlohmann::json& fields = nullptr) { Write(LogLevel::Error, msg, fields); }

  static void SetMinLevel(LogLevel level);
  // Replaces stderr as the destination of whole lines (without the newline); an empty
  // function restores stderr. Tests use it to read lines back.
  static void SetSink(std::function<void(std::string_view line)> sink);
};

}  // namespace server
