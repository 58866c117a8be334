/*
 * Names transport errors and looks up answer headers without regard to case.
 */
#include "engine/net/HttpRequest.h"

#include <algorithm>
#include <cctype>

namespace engine {

std::string_view HttpErrorName(HttpError error) {
  switch (error) {
    case HttpError::None: return "none";
    case HttpError::Timeout: return "timeout";
    case HttpError::ConnectionRefused: return "connection refused";
    case HttpError::HostNotFound: return "host not found";
    case HttpError::Cancelled: return "cancelled";
    case HttpError::InvalidRequest: return "invalid request";
    case HttpError::Failed: return "failed";
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  return "unknown";
}

std::string_view HttpResult::Header(std::string_view name) const {
  auto sameText = [](std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as much of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
  };
  for (const HttpHeader& header : headers) {
    // The view points into this result's own string, so it must not outlive the result.
    if (sameText(header.name, name)) return header.value;
  }
  return {};
}

}  // namespace engine
