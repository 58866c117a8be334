#pragma once
// The header checks of an upload to "/logstores/sdklog/track".

#include <optional>

#include "server/common/HttpMessage.h"

namespace server::logs {

inline constexpr const char* kTrackPath = "/logstores/sdklog/track";
inline constexpr const char* kApiVersion = "0.6.0";

// nullopt when the headers are right; otherwise the answer to send (415 or 400, with the
// header named and what was expected).
std::optional<HttpResponse> CheckTrackHeaders(const HttpRequest& request);

}  // namespace server::logs
