/*
 * Checks the three headers of a log upload, the last of them against the body that came with it.
 * CheckTrackHeaders takes content type, version and size in that order and answers with the first
 * fault, so a request with several faults reports one of them. The helpers work on lower-cased or
 * trimmed copies and keep no state between calls.
 */
#include "server/logs/TrackRequest.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

namespace server::logs {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The lambda takes unsigned char because tolower is undefined for the negative values a plain
  // char can hold.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string Strip(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

// "application/json" with no parameter, or with charset=utf-8 (any case, quotes allowed).
bool IsJsonUtf8(std::string_view contentType) {
  std::string value = Lower(contentType);
  size_t semi = value.find(';');
  // Without a semicolon semi is npos and substr takes the whole value, so both forms go through
  // this one test.
  if (Strip(value.substr(0, semi)) != "application/json") return false;
  if (semi == std::string::npos) return true;
  std::string param = Strip(value.substr(semi + 1));
  if (param.empty()) return true;
  // At most one parameter: "application/json; charset=utf-8; v=1" is refused although its charset
  // is right.
  if (param.find(';') != std::string::npos) return false;
  size_t eq = param.find('=');
  if (eq == std::string::npos || Strip(param.substr(0, eq)) != "charset") return false;
  std::string charset = Strip(param.substr(eq + 1));
  // The size check keeps a lone quote, which is front and back at once, from being cut as a pair.
  if (charset.size() >= 2 && charset.front() == '"' && charset.back() == '"') charset = charset.substr(1, charset.size() - 2);
  return charset == "utf-8" || charset == "utf8";
}

}  // namespace

std::optional<HttpResponse> CheckTrackHeaders(const HttpRequest& request) {
  auto contentType = request.Header("content-type");
  if (!contentType) return HttpResponse::Error(415, "header Content-Type: missing, expected application/json");
  if (!IsJsonUtf8(*contentType)) {
    return HttpResponse::Error(415, "header Content-Type: expected application/json (charset utf-8 optional), got '" +
                                        std::string(*contentType) + "'");
  }
  auto version = request.Header("x-log-apiversion");
  if (!version) return HttpResponse::Error(400, std::string("header x-log-apiversion: missing, expected ") + kApiVersion);
  if (*version != kApiVersion) {
    return HttpResponse::Error(400, std::string("header x-log-apiversion: expected ") + kApiVersion + ", got '" +
                                        std::string(*version) + "'");
  }
  auto rawSize = request.Header("x-log-bodyrawsize");
  if (!rawSize) return HttpResponse::Error(400, "header x-log-bodyrawsize: missing, expected the body's length in bytes");
  size_t declared = 0;
  auto [end, ec] = std::from_chars(rawSize->data(), rawSize->data() + rawSize->size(), declared);
  // from_chars skips no spaces and stops at the first non-digit: "12x" yields 12 but ends early
  // and is refused. Empty and overflowing values set ec.
  if (ec != std::errc() || end != rawSize->data() + rawSize->size()) {
    return HttpResponse::Error(400, "header x-log-bodyrawsize: expected a decimal byte count, got '" +
                                        std::string(*rawSize) + "'");
  }
  if (declared != request.body.size()) {
    return HttpResponse::Error(400, "header x-log-bodyrawsize: says " + std::to_string(declared) +
                                        " bytes but the body has " + std::to_string(request.body.size()));
  }
  return std::nullopt;
}

}  // namespace server::logs
