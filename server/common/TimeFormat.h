#pragma once
// Wall-clock helpers shared by the services: Unix microseconds and ISO-8601 UTC text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

int64_t NowUnixMicros();

// "2026-12-23T00:31:02.123456Z".
std::string FormatIsoUtc(int64_t unixMicros);

// Accepts Unix seconds ("1766449862", fractions allowed) or ISO-8601 UTC
// ("2026-12-23", "2026-12-23T00:31:02", optional fraction, optional "Z" or "+00:00").
std::optional<int64_t> ParseTimeToMicros(std::string_view text);

}  // namespace server
