#include "server/common/HttpMessage.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

namespace server {

std::optional<std::string_view> HttpRequest::Header(std::string_view name) const {
  std::string key(name);
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  auto it = headers.find(key);
  if (it == headers.end()) return std::nullopt;
  return std::string_view(it->second);
}

HttpResponse HttpResponse::Json(int status, std::string body) {
  return HttpResponse{status, std::move(body), "application/json", {}};
}

HttpResponse HttpResponse::Text(int status, std::string body) {
  return HttpResponse{status, std::move(body), "text/plain; charset=utf-8", {}};
}

HttpResponse HttpResponse::Error(int status, std::string_view message) {
  nlohmann::json body = {{"error", std::string(message)}};
  return Json(status, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace server
