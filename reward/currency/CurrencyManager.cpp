/*
 * Keeps a displayed balance per currency beside the true one held by the SDK, and tells listeners
 * when it moves. Changes go through DisplayEntry, which creates a missing entry from the true
 * balance, and then through Notify. The displayed balances and listeners are static and outlive
 * any manager object, while the presentation records belong to the current Instance and need its
 * Awake to have run before a lookup.
 */
#include "reward/currency/CurrencyManager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/LocaleFormat.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/currency/RdmSdkManager.h"
#include "sdk/rdm/RdmApi.h"

namespace reward {

engine::Handle<CurrencyManager> CurrencyManager::Instance;

namespace {

std::string NameOf(ui::CurrencyName c) { return std::string(ui::CurrencyNameText(c)); }

// Calls the listeners of one currency in the order they were registered. The value is read once,
// so each listener in a walk gets the same number even if one of them changes the balance.
void Notify(ui::CurrencyName currency) {
  auto& listeners = CurrencyManager::CurrencyUpdateActionDict();
  auto it = listeners.find(currency);
  if (it == listeners.end()) return;
  float value = CurrencyManager::GetDisplayCash(currency);
  // A listener may register another one; index so that growth does not invalidate the walk.
  for (size_t i = 0; i < it->second.size(); ++i) {
    // Copied because a listener that registers another can make the vector reallocate, which would
    // destroy the function object while it is running.
    auto listener = it->second[i];
    if (listener) listener(value);
  }
}

// The returned reference stays valid while other currencies are added, since map insertion moves
// no elements; ResetDisplayState ends it.
float& DisplayEntry(ui::CurrencyName currency) {
  auto& dict = CurrencyManager::CurrencyDisplayDict();
  auto it = dict.find(currency);
  if (it == dict.end()) it = dict.emplace(currency, CurrencyManager::GetCash(currency)).first;
  return it->second;
}

}  // namespace

ui::CurrencyName ToCurrencyName(const std::string& text) {
  for (auto c : {ui::CurrencyName::PayPal, ui::CurrencyName::Amazon, ui::CurrencyName::iPhone12})
    if (ui::CurrencyNameText(c) == text) return c;
  throw CurrencyError("unknown currency \"" + text + "\": expected PayPal, Amazon or iPhone12");
}

std::vector<RdmNS::RdmItem> CurrencyConfig::GetItems() const {
  // The SDK's list is copied, so the caller's vector does not depend on the configuration staying
  // loaded.
  const auto* items = RdmSdkManager::GetAllItems(currencyName);
  return items ? *items : std::vector<RdmNS::RdmItem>{};
}

void CurrencyManager::Register(engine::TypeBuilder<CurrencyManager>& t) {
  t.Field("currencyConfigs", &CurrencyManager::currencyConfigs);
}

void CurrencyManager::Awake() {
  Instance = this;
  // Rebuilt from the scene records on each Awake. The dictionary holds copies, so later edits to
  // currencyConfigs do not reach lookups.
  _currencyConfigDict.clear();
  for (size_t i = 0; i < currencyConfigs.size(); ++i) {
    const CurrencyConfig& config = currencyConfigs[i];
    // emplace leaves an existing key alone, which is how the first of two duplicate records is
    // kept.
    if (!_currencyConfigDict.emplace(config.currencyName, config).second) {
      engine::Log::Error(Name() + ": CurrencyManager.currencyConfigs[" + std::to_string(i) +
                         "]: a second record for " + NameOf(config.currencyName) +
                         "; expected one record per currency (the first is kept)");
    }
  }
}

void CurrencyManager::OnDestroy() {
  // Leaves Instance alone when another manager has already replaced this one.
  if (Instance.Get() == this) Instance = nullptr;
}

// The reference points into the current manager's dictionary, so do not keep it past that
// manager's destruction or its next Awake.
const CurrencyConfig& CurrencyManager::GetCurrencyConfig(ui::CurrencyName currency) {
  CurrencyManager* manager = Instance.Get();
  if (manager == nullptr) throw CurrencyError("no CurrencyManager in the scene");
  auto it = manager->_currencyConfigDict.find(currency);
  if (it == manager->_currencyConfigDict.end())
    throw CurrencyError(manager->Name() + ": CurrencyManager.currencyConfigs has no record for " + NameOf(currency));
  return it->second;
}

const CurrencyConfig& CurrencyManager::GetCurrencyConfig(const std::string& currency) {
  engine::Log::Info("------" + currency);
  return GetCurrencyConfig(ToCurrencyName(currency));
}

float CurrencyManager::GetCash(ui::CurrencyName currency) { return RdmNS::RdmApi::GetCash(NameOf(currency)); }

float CurrencyManager::GetDisplayCash(ui::CurrencyName currency) { return DisplayEntry(currency); }

void CurrencyManager::AddTrueCurrency(const RdmNS::CanShowResult& result) { RdmNS::RdmApi::CollectCash(result); }

void CurrencyManager::AddDisplayCurrency(const CurrencyConfig& config, float amount) {
  DisplayEntry(config.currencyName) += amount;
  Notify(config.currencyName);
}

void CurrencyManager::SyncTheDisplayCurrencyToTrue(ui::CurrencyName currency) {
  // Assigns the balance outright instead of adding a difference, so repeated syncs give the same
  // result.
  DisplayEntry(currency) = GetCash(currency);
  Notify(currency);
}

void CurrencyManager::UpdateCurrencyText(ui::CurrencyName currency) { Notify(currency); }

void CurrencyManager::OnCoinChanged(BalanceListener listener, ui::CurrencyName currency) {
  if (!listener) return;
  // The first call happens before the listener is stored, so a balance label is filled without
  // waiting for a change. An empty listener is dropped above and never enters the list.
  listener(GetDisplayCash(currency));
  CurrencyUpdateActionDict()[currency].push_back(std::move(listener));
}

// Formats in two steps: first to seven significant digits, then as a whole number or with two
// decimals. For example, 12345678 is shortened to 12345680 and printed whole, while 12.5 becomes
// "12.50".
std::string CurrencyManager::CovertToDisplayString(float value) {
  // Whole at seven significant digits: what the float prints as with "G7" has no fraction.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  double shown = std::strtod(buf, nullptr);
  if (std::isfinite(shown) && shown == std::trunc(shown)) {
    std::snprintf(buf, sizeof buf, "%.0f", shown);
    std::string s = buf;
    // A negative zero would otherwise show its sign.
    return s == "-0" ? "0" : s;
  }
  // Two decimals, half away from zero, taken from the float's shortest decimal form so that
  // 0.125f rounds up the way it reads.
  double scaled = std::round(shown * 100.0);
  // For 0.125 the scaled value is 12.5, which std::round takes to 13, giving "0.13". Handing 0.125
  // straight to "%.2f" would typically give "0.12", as exact ties go to the even digit there.
  std::snprintf(buf, sizeof buf, "%.2f", scaled / 100.0);
  std::string s = buf;
  // Small negative amounts such as -0.001 round to negative zero, so the sign is removed here.
  if (s == "-0.00") s = "0.00";
  // The decimal separator of the language in use ("12,50" in French).
  if (const std::string separator = engine::DecimalSeparator(); separator != ".")
    if (size_t at = s.find('.'); at != std::string::npos) s.replace(at, 1, separator);
  return s;
}

std::map<ui::CurrencyName, float>& CurrencyManager::CurrencyDisplayDict() {
  // A function-local static exists from its first use, so callers need not care about
  // initialization order between source files.
  static std::map<ui::CurrencyName, float> dict;
  return dict;
}

std::map<ui::CurrencyName, std::vector<CurrencyManager::BalanceListener>>& CurrencyManager::CurrencyUpdateActionDict() {
  static std::map<ui::CurrencyName, std::vector<BalanceListener>> dict;
  return dict;
}

void CurrencyManager::ResetDisplayState() {
  // Balances are created again from the SDK on the next read, but listeners must be registered
  // again by their owners.
  CurrencyDisplayDict().clear();
  CurrencyUpdateActionDict().clear();
}

}  // namespace reward
