/*
 * Turns the text of one upload into a batch for the writer, or into an error text naming the first
 * fault met. The simdjson tree is walked once: each record is checked and in the same pass written
 * out again as compact JSON, while four ids are also copied into fields of their own. Keys and
 * values are views into the parser's memory during the walk, so whatever the batch keeps is copied
 * into strings it owns.
 */
#include "server/logs/LogBatch.h"

#include <simdjson.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace server::logs {
namespace {

const char* TypeName(simdjson::dom::element_type type) {
  using T = simdjson::dom::element_type;
  switch (type) {
    case T::ARRAY: return "a list";
    case T::OBJECT: return "an object";
    case T::INT64:
    case T::UINT64:
    case T::DOUBLE: return "a number";
    case T::STRING: return "a string";
    case T::BOOL: return "a boolean";
    case T::NULL_VALUE: return "null";
  }
  return "something else";
}

// Bytes from 0x20 up, UTF-8 sequences included, pass through unchanged apart from the quote and
// the backslash, so the input must already be valid UTF-8. Strings that simdjson has parsed are.
void AppendJsonString(std::string& out, std::string_view s) {
  out.push_back('"');
  for (char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static const char* hex = "0123456789abcdef";
          out += "\\u00";
          out.push_back(hex[(c >> 4) & 0xf]);
          out.push_back(hex[c & 0xf]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

std::string Quoted(std::string_view s) {
  std::string out;
  AppendJsonString(out, s);
  return out;
}

}  // namespace

LogBatchParse ParseLogBatch(std::string_view body) {
  // A DOM parser needs about 13 bytes per byte of input and keeps its buffers for reuse.
  // Ordinary batches (100 records, tens of KiB) reuse one parser per handler thread; a larger
  // body gets a parser of its own, freed afterwards, and such bodies are parsed one at a
  // time so that a burst of 10 MiB uploads cannot take gigabytes.
  constexpr size_t kReusedCapacity = 128u << 10;
  static std::mutex largeMutex;
  thread_local simdjson::dom::parser reused;
  std::unique_ptr<simdjson::dom::parser> large;
  // Held until the function returns, because the walk below still reads the large parser's memory.
  // A body of exactly 131072 bytes takes no lock.
  std::unique_lock<std::mutex> largeLock;
  if (body.size() > kReusedCapacity) {
    largeLock = std::unique_lock(largeMutex);
    large = std::make_unique<simdjson::dom::parser>();
  }
  simdjson::dom::parser& parser = large ? *large : reused;
  // simdjson reads past the end of its input in wide blocks, so the body is copied into a buffer
  // with padding.
  simdjson::padded_string padded(body);
  simdjson::dom::element doc;
  if (auto err = parser.parse(padded).get(doc)) {
    // Numbers are converted during the parse, so 1e999 fails here, before the check that values
    // are strings could report it.
    if (err == simdjson::NUMBER_ERROR || err == simdjson::NUMBER_OUT_OF_RANGE) {
      return {std::nullopt, "body: a number is too large to hold or malformed"};
    }
    return {std::nullopt, std::string("body: not valid JSON (") + simdjson::error_message(err) + ")"};
  }
  simdjson::dom::object top;
  if (doc.get_object().get(top)) {
    return {std::nullopt, std::string("body: expected an object {\"__logs__\": [...]}, got ") + TypeName(doc.type())};
  }
  simdjson::dom::array list;
  bool found = false;
  for (auto field : top) {
    if (field.key != "__logs__") {
      return {std::nullopt, "body: unexpected key " + Quoted(field.key) + " (expected only \"__logs__\")"};
    }
    if (field.value.get_array().get(list)) {
      return {std::nullopt, std::string("__logs__: expected a list of records, got ") + TypeName(field.value.type())};
    }
    found = true;
  }
  if (!found) return {std::nullopt, "body: missing the key \"__logs__\""};
  if (list.size() == 0) return {std::nullopt, "__logs__: expected at least one record, got an empty list"};

  LogBatch batch;
  batch.records.reserve(list.size());
  std::vector<std::string_view> keys;
  size_t index = 0;
  for (simdjson::dom::element item : list) {
    // Prefix of this record's errors: a number under "ev" in the third record reads
    // __logs__[2]."ev": expected a string value, got a number.
    std::string where = "__logs__[" + std::to_string(index) + "]";
    simdjson::dom::object record;
    if (item.get_object().get(record)) {
      return {std::nullopt, where + ": expected a flat object, got " + TypeName(item.type())};
    }
    LogRecord out;
    out.json.push_back('{');
    bool first = true;
    keys.clear();
    for (auto field : record) {
      // A repeated key would let the indexed columns and the stored record tell two stories.
      if (std::find(keys.begin(), keys.end(), field.key) != keys.end()) {
        return {std::nullopt, where + "." + Quoted(field.key) + ": key given more than once"};
      }
      keys.push_back(field.key);
      std::string_view value;
      if (field.value.get_string().get(value)) {
        return {std::nullopt, where + "." + Quoted(field.key) + ": expected a string value, got " +
                                  TypeName(field.value.type())};
      }
      bool indexed = field.key == "ev" || field.key == "deviceId" || field.key == "sessionId" || field.key == "logIndex";
      // PostgreSQL text cannot hold U+0000 (the stored record escapes it, an indexed column
      // could not), and no id contains it.
      if (indexed && value.find('\0') != std::string_view::npos) {
        return {std::nullopt, where + "." + Quoted(field.key) + ": U+0000 is not allowed in an id"};
      }
      if (!first) out.json.push_back(',');
      first = false;
      AppendJsonString(out.json, field.key);
      out.json.push_back(':');
      AppendJsonString(out.json, value);
      // An empty string still sets the field and is stored as "", not NULL, so an empty id takes
      // part in dedupe.
      if (field.key == "ev" && !out.ev) out.ev = std::string(value);
      if (field.key == "deviceId" && !out.deviceId) out.deviceId = std::string(value);
      if (field.key == "sessionId" && !out.sessionId) out.sessionId = std::string(value);
      if (field.key == "logIndex" && !out.logIndex) out.logIndex = std::string(value);
    }
    out.json.push_back('}');
    // An estimate that must be taken before the move below empties the record. The id copies are
    // never longer than the JSON that contains them, so doubling covers both: 300 bytes of JSON
    // count as 600 plus the struct.
    batch.bytes += out.json.size() * 2 + sizeof(LogRecord);
    batch.records.push_back(std::move(out));
    ++index;
  }
  return {std::move(batch), ""};
}

}  // namespace server::logs
