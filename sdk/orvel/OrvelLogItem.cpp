/*
 * Creates analytics records and completes them for upload. The constructor fixes parameters, name,
 * time and index when the item is built; ToMap later appends device and session fields to a copy,
 * so the stored record stays unchanged.
 */
#include "sdk/orvel/OrvelLogItem.h"

#include <nlohmann/json.hpp>

#include "sdk/orvel/OrvelBase.h"
#include "sdk/orvel/StaticInfo.h"

namespace OrvelNS {

std::mutex OrvelLogItem::lockObj;
int32_t OrvelLogItem::logIndex = 0;

void OrvelLogItem::ResetLogIndex() {
  std::lock_guard lock(lockObj);
  logIndex = 0;
}

std::string OrvelLogItem::ValueText(const std::optional<Params>& parameters) {
  if (!parameters) return "{}";
  // The ordered type keeps insertion order; assigning a repeated key replaces its value but keeps
  // its first position.
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const auto& [key, value] : *parameters)
    if (value) object[key] = *value;
  // Texts that are not valid UTF-8 (a device name, say) are repaired, not fatal.
  return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

OrvelLogItem::OrvelLogItem(std::string_view eventName, const std::optional<Params>& parameters) {
  data.reserve(4);
  Add("value", ValueText(parameters));
  Add("ev", std::string(eventName));
  Add("clientTs", std::to_string(OrvelBase::GetTimestamp()));
  int32_t index;
  {
    // Only the counter needs this lock. The timestamp was taken earlier, so across threads the
    // index order may differ from the time order.
    std::lock_guard lock(lockObj);
    index = logIndex++;
  }
  Add("logIndex", std::to_string(index));
}

void OrvelLogItem::Add(std::string key, const std::optional<std::string>& value) {
  // An empty event name would leave out "ev", while "value" is present even without parameters, as
  // "{}".
  if (!value || value->empty()) return;
  data.emplace_back(std::move(key), *value);
}

const std::string* OrvelLogItem::Find(std::string_view key) const {
  // With repeated keys the first match wins. The pointer refers into data and holds only until
  // data changes.
  for (const auto& [k, v] : data)
    if (k == key) return &v;
  return nullptr;
}

OrvelLogItem::Record OrvelLogItem::ToMap(const StaticInfo* info) const {
  Record record = data;
  if (!info) return record;
  auto add = [&](const char* key, const std::string& value) {
    if (!value.empty()) record.emplace_back(key, value);
  };
  add("gameName", info->gameName);
  add("deviceId", info->deviceid);
  add("package", info->pn);
  add("appVersion", info->appVersion);
  add("platform", info->platform);
  add("idfa", info->idfa);
  add("uid", info->uid);
  add("idfv", info->idfv);
  add("androidId", info->android_id);
  add("attrid", info->attrid);
  add("sessionId", info->sessionId);
  return record;
}

}  // namespace OrvelNS
