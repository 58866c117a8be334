#pragma once
// One analytics event: a flat record of texts in insertion order. Created on any thread; the
// running "logIndex" is taken under one lock, so the indexes of a run are unique and dense.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace OrvelNS {

struct StaticInfo;

class OrvelLogItem {
 public:
  // Parameters in the order given; an entry without a value is left out of "value".
  using Params = std::vector<std::pair<std::string, std::optional<std::string>>>;
  using Record = std::vector<std::pair<std::string, std::string>>;

  // "value" (the parameters as JSON object text, "{}" when none), "ev", "clientTs", "logIndex".
  explicit OrvelLogItem(std::string_view eventName, const std::optional<Params>& parameters = std::nullopt);

  Record data;

  // Appends unless `value` is none or empty.
  void Add(std::string key, const std::optional<std::string>& value);
  // The value of `key`, or null.
  const std::string* Find(std::string_view key) const;
  // The record completed at upload with the device and session fields of `info` (none: the
  // record as it is); empty values are left out.
  Record ToMap(const StaticInfo* info) const;

  static std::mutex lockObj;
  static int32_t logIndex;  // guarded by lockObj
  // A new app run starts counting at 0 again.
  static void ResetLogIndex();

  // The JSON object text of `parameters` without the entries that have no value.
  static std::string ValueText(const std::optional<Params>& parameters);
};

}  // namespace OrvelNS
