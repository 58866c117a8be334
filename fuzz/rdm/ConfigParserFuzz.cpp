// libFuzzer target: the reward configuration parser and the SDK settings reader on arbitrary
// text. Either yields a complete model or nothing, never a crash, a leak or undefined behaviour.

#include "sdk/rdm/RdmConfig.h"
#include "sdk/rdm/RdmSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::shared_ptr<RdmNS::RdmConfig> config = RdmNS::RdmConfig::Parse(text, &error);
  if (config) {
    // A parsed document is complete: every listed currency has its entry and its items.
    for (const std::string& currency : config->GetAllCurrency()) {
      if (config->GetAllItems(currency) == nullptr) __builtin_trap();
    }
    if (config->ToString().empty()) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();  // a failure always says what failed
  }
  RdmNS::RdmSettings::FromJson(text, "fuzz", &error);
  return 0;
}
