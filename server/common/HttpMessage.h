#pragma once
// The request record a handler receives and the response value it returns.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

struct HttpRequest {
  std::string method;
  std::string path;                               // without the query string
  std::map<std::string, std::string> headers;     // names lower-cased
  std::map<std::string, std::string> query;       // decoded query arguments
  std::string body;
  std::string peer;                               // client address, "127.0.0.1" or "::1"

  // Case-insensitive header lookup.
  std::optional<std::string_view> Header(std::string_view name) const;
};

struct HttpResponse {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;

  static HttpResponse Json(int status, std::string body);
  static HttpResponse Text(int status, std::string body);
  // {"error": message} with the message escaped as JSON.
  static HttpResponse Error(int status, std::string_view message);
};

}  // namespace server
