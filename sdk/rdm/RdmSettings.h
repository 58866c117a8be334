#pragma once
// Deployment settings of the SDK: the redeem service's base URL and the AES key it shares with
// the service. Read from "RdmSettings.json" in the streaming assets:
//   {"baseUrl": "http://127.0.0.1:8087", "aesKey": "<16 characters>"}
// and overridden by the environment variables RDM_BASE_URL and RDM_AES_KEY (deployments, tests).
// The key is a secret: nothing here logs it, and ToString() masks it.
//
// Parsing lives beside the configuration parser so the redeem service's tools read the same
// file the same way; locating the file in the streaming assets is RdmSdkSettings.h.

#include <optional>
#include <string>
#include <string_view>

namespace RdmNS {

struct RdmSettings {
  static constexpr std::string_view kFileName = "RdmSettings.json";
  static constexpr const char* kBaseUrlVariable = "RDM_BASE_URL";
  static constexpr const char* kAesKeyVariable = "RDM_AES_KEY";

  std::string baseUrl;
  std::string aesKey;

  // Reads the file's text; `fileLabel` names the file in errors. Each key must be a string;
  // the base URL loses a trailing "/". Values are checked by Check(), after the environment.
  static std::optional<RdmSettings> FromJson(std::string_view text, std::string_view fileLabel, std::string* error);
  // Replaces values by RDM_BASE_URL / RDM_AES_KEY when those are set and not empty.
  void ApplyEnvironment();
  // Empty when usable, else what is wrong (naming the setting, never showing the key).
  std::string Check() const;
  std::string ToString() const;
};

}  // namespace RdmNS
