// The texts the SDK parses: "OrvelConfig.json", the log settings and the attribution service's
// conversion data (then read as the attribution answer). The first byte picks the parser.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "platform/attribution/AttributionProvider.h"
#include "sdk/orvel/AttributionHelper.h"
#include "sdk/orvel/OrvelAnalytics.h"
#include "sdk/orvel/OrvelConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (engine::Log::SetStderrEnabled(false), true);
  (void)quiet;
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0: {
      auto config = OrvelNS::OrvelConfig::ParseFileContent(text);
      if (config) {
        (void)config->GetBannerWidth();
        (void)config->Summary();
      }
      break;
    }
    case 1: {
      OrvelNS::OrvelAnalytics analytics;
      (void)analytics.ApplySettings(text);
      break;
    }
    default: {
      auto map = platform::AttributionProvider::ConversionDataToMap(text);
      OrvelNS::FenwaHelper::instance.Reset();
      OrvelNS::FenwaHelper::instance.Callback(map);
      break;
    }
  }
  return 0;
}
