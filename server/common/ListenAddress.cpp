/*
 * Splits "HOST:PORT" text at the bracket or colon, checks both halves and puts them back together,
 * adding brackets when the host holds a colon.
 */
#include "server/common/ListenAddress.h"

#include <charconv>

namespace server {

std::optional<ListenAddress> ListenAddress::Parse(std::string_view text) {
  ListenAddress out;
  std::string_view portText;
  if (!text.empty() && text.front() == '[') {
    size_t close = text.find(']');
    // The size check must precede reading past the bracket. For "[::1]:0" the bracket is at 4, the
    // host is the 3 characters from 1, and the port starts at 6.
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') return std::nullopt;
    out.host = std::string(text.substr(1, close - 1));
    portText = text.substr(close + 2);
  } else {
    size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    out.host = std::string(text.substr(0, colon));
    if (out.host.find(':') != std::string::npos) return std::nullopt;  // IPv6 needs brackets
    portText = text.substr(colon + 1);
  }
  if (out.host.empty() || portText.empty()) return std::nullopt;
  unsigned port = 0;
  auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
  // Checking the end rejects "80x"; the wider type lets 65536 be seen before narrowing.
  if (ec != std::errc() || end != portText.data() + portText.size() || port > 65535) return std::nullopt;
  out.port = static_cast<uint16_t>(port);
  return out;
}

std::string ListenAddress::ToString() const {
  std::string h = IsIpv6() ? "[" + host + "]" : host;
  return h + ":" + std::to_string(port);
}

}  // namespace server
