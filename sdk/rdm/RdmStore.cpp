#include "sdk/rdm/RdmStore.h"

#include "engine/prefs/Prefs.h"
#include "sdk/rdm/RdmLog.h"
#include "sdk/rdm/RdmNumbers.h"

namespace RdmNS {
namespace {

std::string FullKey(std::string_view name) {
  std::string key;
  key.reserve(RdmStore::keyPrefix.size() + name.size());
  key.append(RdmStore::keyPrefix).append(name);
  return key;
}

void RecordKey(const std::string& key, char typeDigit) {
  RdmLogLine("add key " + key);
  std::string entry = key;
  entry.push_back('#');
  entry.push_back(typeDigit);
  entry.push_back(',');
  engine::Prefs& prefs = engine::Prefs::Shared();
  std::string index = prefs.GetString(RdmStore::ALL_KEYS, "");
  // Whole entries only: a plain substring test would take "RDM_cash_amount_PayPal#3," as
  // present inside "RDM_rand_cash_amount_PayPal#3," and never list the cash total.
  const bool present = index.rfind(entry, 0) == 0 || index.find("," + entry) != std::string::npos;
  if (present) return;
  index += entry;
  RdmLogLine("save " + std::string(RdmStore::ALL_KEYS) + " " + index);
  prefs.SetString(RdmStore::ALL_KEYS, index);
}

}  // namespace

int RdmStore::GetInt(std::string_view name, int defaultValue) {
  return engine::Prefs::Shared().GetInt(FullKey(name), defaultValue);
}

std::string RdmStore::GetString(std::string_view name, std::string_view defaultValue) {
  return engine::Prefs::Shared().GetString(FullKey(name), defaultValue);
}

float RdmStore::GetFloat(std::string_view name, float defaultValue) {
  return engine::Prefs::Shared().GetFloat(FullKey(name), defaultValue);
}

void RdmStore::SetInt(std::string_view name, int value) {
  const std::string key = FullKey(name);
  engine::Prefs::Shared().SetInt(key, value);
  RecordKey(key, '1');
}

void RdmStore::SetString(std::string_view name, std::string_view value) {
  const std::string key = FullKey(name);
  engine::Prefs::Shared().SetString(key, value);
  RecordKey(key, '2');
}

void RdmStore::SetFloat(std::string_view name, float value) {
  const std::string key = FullKey(name);
  engine::Prefs::Shared().SetFloat(key, value);
  RecordKey(key, '3');
}

void RdmStore::AddInt(std::string_view name, int delta) { SetInt(name, GetInt(name, 0) + delta); }

void RdmStore::AddFloat(std::string_view name, float delta) { SetFloat(name, GetFloat(name, 0.0f) + delta); }

void RdmStore::Save() { engine::Prefs::Shared().Save(); }

std::vector<std::pair<std::string, std::string>> RdmStore::GetAll() {
  engine::Prefs& prefs = engine::Prefs::Shared();
  const std::string index = prefs.GetString(ALL_KEYS, "");
  std::vector<std::pair<std::string, std::string>> all;
  size_t start = 0;
  while (start < index.size()) {
    size_t end = index.find(',', start);
    if (end == std::string::npos) end = index.size();
    const std::string_view piece(index.data() + start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    const size_t hash = piece.find('#');
    if (hash == std::string_view::npos) continue;
    const std::string key(piece.substr(0, hash));
    const std::optional<int32_t> type = ParseInvariantInt(piece.substr(hash + 1));
    if (!type) continue;
    switch (*type) {
      case 1: all.emplace_back(key, std::to_string(prefs.GetInt(key, 0))); break;
      case 2: all.emplace_back(key, prefs.GetString(key, "")); break;
      case 3: all.emplace_back(key, FloatToInvariantString(prefs.GetFloat(key, 0.0f))); break;
      default: break;
    }
  }
  return all;
}

}  // namespace RdmNS
