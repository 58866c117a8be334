#pragma once
// One upload of the analytics client: {"__logs__": [record, ...]} where every record is a
// flat object whose values are all strings. Parsing checks the whole shape first, so a batch
// is either accepted whole or rejected with the first fault and nothing of it is kept.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server::logs {

struct LogRecord {
  std::string json;  // the record as compact JSON text, keys in their original order
  std::optional<std::string> ev;
  // The dedupe key; a record lacking any part of it is stored without dedupe.
  std::optional<std::string> deviceId, sessionId, logIndex;
};

struct LogBatch {
  std::vector<LogRecord> records;
  int64_t receivedAtMicros = 0;
  size_t bytes = 0;  // memory held by the records, for the write queue's budget
};

struct LogBatchParse {
  std::optional<LogBatch> batch;
  std::string error;  // what was wrong and where, when batch is empty
};

LogBatchParse ParseLogBatch(std::string_view body);

}  // namespace server::logs
