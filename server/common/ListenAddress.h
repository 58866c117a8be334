#pragma once
// "HOST:PORT" as given to --listen: "127.0.0.1:8080", "[::1]:0", "localhost:9000".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

struct ListenAddress {
  std::string host;   // without brackets
  uint16_t port = 0;  // 0 asks the system for a free port

  // Parses "HOST:PORT"; nullopt when the text is not of that form.
  static std::optional<ListenAddress> Parse(std::string_view text);
  bool IsIpv6() const { return host.find(':') != std::string::npos; }
  // "HOST:PORT" with brackets around an IPv6 host.
  std::string ToString() const;
};

}  // namespace server
