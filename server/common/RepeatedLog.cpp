#include "server/common/RepeatedLog.h"

namespace server {

void RepeatedLog::Summarise(const std::string& msg, Window& w, Clock::time_point now) {
  nlohmann::json fields = w.fields.is_object() ? w.fields : nlohmann::json::object();
  fields["repeated"] = w.suppressed;
  Clock::time_point end = now == Clock::time_point::max() ? Clock::now() : now;
  fields["seconds"] = std::chrono::duration_cast<std::chrono::seconds>(end - w.start).count();
  JsonLog::Write(w.level, msg, fields);
  w.suppressed = 0;
}

void RepeatedLog::Write(LogLevel level, std::string_view msg, const nlohmann::json& fields,
                        Clock::time_point now) {
  std::lock_guard lock(_mutex);
  auto it = _windows.find(msg);
  if (it == _windows.end()) {
    _windows.emplace(std::string(msg), Window{now, level, 0, nullptr});
    JsonLog::Write(level, msg, fields);
    return;
  }
  Window& w = it->second;
  if (now - w.start < _interval) {
    ++w.suppressed;
    w.level = level;
    w.fields = fields;
    return;
  }
  // A new interval: the count of the last one, then this line as the first of the next.
  if (w.suppressed > 0) Summarise(it->first, w, now);
  w.start = now;
  w.level = level;
  JsonLog::Write(level, msg, fields);
}

void RepeatedLog::Flush(Clock::time_point now) {
  std::lock_guard lock(_mutex);
  for (auto it = _windows.begin(); it != _windows.end();) {
    Window& w = it->second;
    if (now != Clock::time_point::max() && now - w.start < _interval) {
      ++it;
      continue;
    }
    if (w.suppressed == 0 || now == Clock::time_point::max()) {
      // A message quiet for a whole interval starts afresh: its next line is written at once.
      if (w.suppressed > 0) Summarise(it->first, w, now);
      it = _windows.erase(it);
      continue;
    }
    // Still repeating: its count so far, and a new interval counted from here.
    Summarise(it->first, w, now);
    w.start = now;
    ++it;
  }
}

}  // namespace server
