#pragma once
// The SDK's key-value layer over the shared preference store. Every name is stored under
// "RDM_" + name, and every key ever written is listed in "RDM_all_keys" as
// "<full key>#<type digit>," (1 integer, 2 text, 3 float), so the whole SDK state can be listed
// and sent to the redeem service. Index entries are appended and never removed.
//
// Main thread only, like the preference store. Nothing here flushes by itself: call Save().

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RdmNS {

class RdmStore {
 public:
  static constexpr std::string_view keyPrefix = "RDM_";
  static constexpr std::string_view ALL_KEYS = "RDM_all_keys";

  static int GetInt(std::string_view name, int defaultValue = 0);
  static std::string GetString(std::string_view name, std::string_view defaultValue = {});
  static float GetFloat(std::string_view name, float defaultValue = 0.0f);

  static void SetInt(std::string_view name, int value);
  static void SetString(std::string_view name, std::string_view value);
  static void SetFloat(std::string_view name, float value);

  static void AddInt(std::string_view name, int delta);
  static void AddFloat(std::string_view name, float delta);

  static void Save();

  // Full key and value text of every indexed key, in index order (the order keys were first
  // written); floats in their shortest invariant form.
  static std::vector<std::pair<std::string, std::string>> GetAll();
};

}  // namespace RdmNS
