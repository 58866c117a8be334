#pragma once
// True and displayed balances of the three reward currencies, their presentation records and
// the display format of amounts.
//
// The reward-rules SDK owns the true balance (RdmApi::GetCash / CollectCash). The displayed
// balance is a copy that the balance labels show: it is created equal to the true balance the
// first time it is read or changed, moves by what AddDisplayCurrency adds while coins fly, and
// is set back to the true balance by SyncTheDisplayCurrencyToTrue. The display maps are static
// and live for the run (not persisted); listeners are only ever added.
//
//   CurrencyManager::OnCoinChanged([&](float v) { label.text = CurrencyManager::CovertToDisplayString(v); },
//                                  ui::CurrencyName::PayPal);

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "sdk/rdm/CanShowResult.h"
#include "sdk/rdm/RdmConfig.h"
#include "ui/CurrencyName.h"

namespace engine {
template <class T>
class TypeBuilder;
template <class T>
class RecordBuilder;
}  // namespace engine

namespace reward {

// How a redeem card of a currency is cashed out.
enum class RedeemTaskType { Task = 0, CountDownTask = 1 };

// A currency string that names no currency, or a currency without a presentation record.
class CurrencyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Exact, case-sensitive name match ("PayPal", "Amazon", "iPhone12"); throws CurrencyError.
ui::CurrencyName ToCurrencyName(const std::string& text);

// Scene-data record, one per currency.
struct CurrencyConfig {
  ui::CurrencyName currencyName = ui::CurrencyName::PayPal;
  std::string collectSprite;  // sprite path of the currency's icon
  RedeemTaskType redeemTaskType = RedeemTaskType::Task;

  // RdmSdkManager::GetAllItems for this currency; empty without a configuration.
  std::vector<RdmNS::RdmItem> GetItems() const;

  static void Register(engine::RecordBuilder<CurrencyConfig>& r);
};

class CurrencyManager : public engine::Component {
 public:
  using BalanceListener = std::function<void(float)>;

  static engine::Handle<CurrencyManager> Instance;

  std::vector<CurrencyConfig> currencyConfigs;

  // Throws CurrencyError when the currency has no record.
  static const CurrencyConfig& GetCurrencyConfig(ui::CurrencyName currency);
  // Logs "------<text>", converts the text (exact name) and looks the record up.
  static const CurrencyConfig& GetCurrencyConfig(const std::string& currency);

  static float GetCash(ui::CurrencyName currency);
  static float GetDisplayCash(ui::CurrencyName currency);
  // RdmApi::CollectCash(result); the displayed balance is not touched.
  static void AddTrueCurrency(const RdmNS::CanShowResult& result);
  static void AddDisplayCurrency(const CurrencyConfig& config, float amount);
  static void SyncTheDisplayCurrencyToTrue(ui::CurrencyName currency);
  static void UpdateCurrencyText(ui::CurrencyName currency);
  // Calls `listener` at once with the displayed balance, then keeps it for every change.
  static void OnCoinChanged(BalanceListener listener, ui::CurrencyName currency);

  // Whole amounts (at float's seven significant digits) as "12", others as "12.50" (two
  // decimals, half away from zero).
  static std::string CovertToDisplayString(float value);

  static std::map<ui::CurrencyName, float>& CurrencyDisplayDict();
  static std::map<ui::CurrencyName, std::vector<BalanceListener>>& CurrencyUpdateActionDict();
  // Drops the displayed balances and listeners (a new run in the same process: tests).
  static void ResetDisplayState();

  static void Register(engine::TypeBuilder<CurrencyManager>& t);
  std::string TypeName() const override { return "CurrencyManager"; }
  void Awake() override;
  void OnDestroy() override;

 private:
  std::map<ui::CurrencyName, CurrencyConfig> _currencyConfigDict;
};

}  // namespace reward
