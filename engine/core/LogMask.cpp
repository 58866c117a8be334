/*
 * Parses JSON text, masks the strings stored under a fixed set of keys and writes it back on one
 * line. MaskIn walks objects and arrays recursively and also enters strings that hold a JSON
 * object. The ordered JSON type keeps the keys in their original order.
 */
#include "engine/core/LogMask.h"

#include <array>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// The match is exact and case-sensitive, hence the separate spellings.
bool IsPersonalKey(std::string_view key) {
  static constexpr std::array<std::string_view, 15> kKeys = {
      "sessionId", "paypalAccount", "account", "email",  "deviceId", "deviceid", "idfa", "idfv",
      "androidId", "android_id",    "uid",     "attrid", "attr_id",  "adid",     "gaid"};
  for (std::string_view k : kKeys) {
    if (k == key) return true;
  }
  return false;
}

std::string Masked(const std::string& value) {
  if (value.empty()) return value;
  // Whole UTF-8 characters only: cut at a lead byte.
  size_t keep = 0;
  for (int chars = 0; keep < value.size() && chars < 2; ++chars) {
    ++keep;
    while (keep < value.size() && (static_cast<unsigned char>(value[keep]) & 0xC0) == 0x80) ++keep;
  }
  // The limit is in bytes: "abcd" becomes "***", while "abcde" becomes "ab***". Showing two
  // characters of so short a value would give away half of it or more.
  if (value.size() <= 4) keep = 0;
  return value.substr(0, keep) + "***";
}

void MaskIn(Json& node) {
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) {
      if (it->is_string()) {
        if (IsPersonalKey(it.key())) {
          *it = Masked(it->get<std::string>());
        } else {
          // A value that is JSON text of its own ("value": "{\"attr_id\":...}").
          const std::string& text = it->get_ref<const std::string&>();
          if (!text.empty() && text.front() == '{') {
            // With exceptions off, a failed parse gives a discarded value, which is not an object,
            // so the text stays as it was.
            Json inner = Json::parse(text, nullptr, false);
            if (inner.is_object()) {
              MaskIn(inner);
              *it = inner.dump(-1, ' ', false, Json::error_handler_t::replace);
            }
          }
        }
      } else {
        MaskIn(*it);
      }
    }
  } else if (node.is_array()) {
    for (Json& item : node) MaskIn(item);
  }
}

}  // namespace

std::string MaskPersonalJson(std::string_view json) {
  Json doc = Json::parse(json, nullptr, false);
  if (doc.is_discarded()) return "(" + std::to_string(json.size()) + " bytes, not shown)";
  MaskIn(doc);
  return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
