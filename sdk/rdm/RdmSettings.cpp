/*
 * Reads, overrides and checks the SDK's settings. The expected order is FromJson,
 * ApplyEnvironment, Check: parsing tests only the shape of the file, because the environment may
 * still replace a value.
 */
#include "sdk/rdm/RdmSettings.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace RdmNS {
namespace {

void TrimTrailingSlash(std::string& url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
}

}  // namespace

std::optional<RdmSettings> RdmSettings::FromJson(std::string_view text, std::string_view fileLabel,
                                                 std::string* error) {
  auto fail = [&](const std::string& what) -> std::optional<RdmSettings> {
    if (error) *error = std::string(fileLabel) + ": " + what;
    return std::nullopt;
  };
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  // Malformed text parses to a discarded value, so this test covers syntax errors as well as
  // arrays and plain values.
  if (!document.is_object()) return fail("expected a JSON object");
  RdmSettings settings;
  for (auto [key, target] : {std::pair<const char*, std::string*>{"baseUrl", &settings.baseUrl},
                             std::pair<const char*, std::string*>{"aesKey", &settings.aesKey}}) {
    auto it = document.find(key);
    if (it == document.end() || !it->is_string()) return fail(std::string(key) + ": expected a string");
    *target = it->get<std::string>();
  }
  TrimTrailingSlash(settings.baseUrl);
  return settings;
}

void RdmSettings::ApplyEnvironment() {
  // A variable that is set but empty counts as unset and keeps the file's value.
  if (const char* url = std::getenv(kBaseUrlVariable); url && *url) {
    baseUrl = url;
    TrimTrailingSlash(baseUrl);
  }
  if (const char* key = std::getenv(kAesKeyVariable); key && *key) aesKey = key;
}

std::string RdmSettings::Check() const {
  // rfind with position 0 tests only the start of the string.
  if (baseUrl.rfind("http://", 0) != 0 && baseUrl.rfind("https://", 0) != 0) {
    return "baseUrl: expected an http:// or https:// URL, found \"" + baseUrl + "\"";
  }
  if (aesKey.size() != 16) {
    return "aesKey: expected 16 bytes (AES-128), found " + std::to_string(aesKey.size());
  }
  return {};
}

// Shows only the key's length.
std::string RdmSettings::ToString() const { return "baseUrl=" + baseUrl + " aesKey=(" + std::to_string(aesKey.size()) + " bytes)"; }

}  // namespace RdmNS
