// libFuzzer target: the log service's upload: the {"__logs__": [...]} batch body and the header
// checks of the track request. The first input line holds header lines "name: value" separated
// by '|'; the rest is the body.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "server/logs/LogBatch.h"
#include "server/logs/TrackRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  const std::string_view head =
      newline == std::string_view::npos ? std::string_view{} : input.substr(0, newline);
  const std::string_view body = newline == std::string_view::npos ? input : input.substr(newline + 1);

  server::logs::LogBatchParse parsed = server::logs::ParseLogBatch(body);
  if (!parsed.batch && parsed.error.empty()) __builtin_trap();

  server::HttpRequest request;
  request.method = "POST";
  request.path = server::logs::kTrackPath;
  request.body = std::string(body);
  for (size_t start = 0; start < head.size();) {
    size_t end = head.find('|', start);
    if (end == std::string_view::npos) end = head.size();
    const std::string_view line = head.substr(start, end - start);
    if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
      std::string name(line.substr(0, colon));
      for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      request.headers[name] = std::string(value);
    }
    start = end + 1;
  }
  auto answer = server::logs::CheckTrackHeaders(request);
  if (answer && answer->status < 400) __builtin_trap();  // a refusal is a client error
  return 0;
}
