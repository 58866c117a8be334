// Fuzz target for the upload parser: any bytes must give either a batch or an error, and
// every accepted record must come back as valid JSON text of a flat object of strings.

#include <simdjson.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server/logs/LogBatch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  server::logs::LogBatchParse parsed = server::logs::ParseLogBatch(body);
  if (!parsed.batch) {
    if (parsed.error.empty()) std::abort();
    return 0;
  }
  if (parsed.batch->records.empty()) std::abort();
  simdjson::dom::parser parser;
  for (const auto& record : parsed.batch->records) {
    simdjson::dom::element doc;
    simdjson::padded_string text(record.json);
    if (parser.parse(text).get(doc)) std::abort();
    simdjson::dom::object object;
    if (doc.get_object().get(object)) std::abort();
    for (auto field : object) {
      if (!field.value.is_string()) std::abort();
    }
  }
  return 0;
}
