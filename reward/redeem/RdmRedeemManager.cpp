/*
 * Keeps the payout accounts in a vector with a map from currency to vector position beside it, and
 * one postal address, both mirrored as JSON text in the preference store. Start loads the two and
 * writes them back at once where something had to be filled in, so later code finds an account for
 * each configured currency. The setters change memory first and then store the whole list or
 * address again. A redeem request reads none of this state: the caller hands in the account to
 * use.
 */
#include "reward/redeem/RdmRedeemManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/currency/CurrencyManager.h"
#include "sdk/rdm/RdmApi.h"

namespace reward {

engine::Handle<RdmRedeemManager> RdmRedeemManager::Instance;

void RdmRedeemManager::Register(engine::TypeBuilder<RdmRedeemManager>&) {}

void RdmRedeemManager::Awake() {
  Instance = this;
}

void RdmRedeemManager::Start() {
  LoadAddressFromLocal();
  LoadAccountsFromLocal();
}

void RdmRedeemManager::OnDestroy() {
  // A second component that awoke later has already replaced Instance, and destroying the older
  // one must not clear it.
  if (Instance.Get() == this) Instance = nullptr;
}

// Absent text falls straight through to the empty address, while unreadable text is logged first.
// Both paths then overwrite the stored value, so the warning does not return on the next start.
void RdmRedeemManager::LoadAddressFromLocal() {
  engine::Prefs& prefs = engine::Prefs::Shared();
  const std::string text = prefs.GetString(AddressJsonPrefKey, "");
  if (!text.empty()) {
    if (std::optional<RedeemAddress> stored = AddressFromJson(text)) {
      _address = std::move(*stored);
      return;
    }
    engine::Log::Warning(std::string("RdmRedeemManager: the stored ") + AddressJsonPrefKey +
                         " is not a JSON object; an empty address replaces it");
  }
  _address = RedeemAddress{};
  SaveAddress();
}

void RdmRedeemManager::LoadAccountsFromLocal() {
  const std::string text = engine::Prefs::Shared().GetString(AccountsJsonPrefKey, "");
  _redeemAccounts.clear();
  if (!text.empty()) {
    int skipped = 0;
    if (std::optional<std::vector<RedeemAccount>> stored = AccountsFromJson(text, &skipped)) {
      _redeemAccounts = std::move(*stored);
      if (skipped > 0)
        engine::Log::Warning("RdmRedeemManager: " + std::to_string(skipped) +
                             " stored account(s) name no currency");
    } else {
      engine::Log::Warning(std::string("RdmRedeemManager: the stored ") + AccountsJsonPrefKey +
                           " is not a JSON list; empty accounts replace it");
    }
  }
  // The loop below asks the index which currencies are present, so it has to be rebuilt from the
  // loaded list first.
  Reindex();
  std::vector<ui::CurrencyName> currencies;
  if (CurrencyManager* currency = CurrencyManager::Instance.Get())
    for (const CurrencyConfig& config : currency->currencyConfigs) currencies.push_back(config.currencyName);
  else
    currencies = {ui::CurrencyName::PayPal, ui::CurrencyName::Amazon, ui::CurrencyName::iPhone12};
  for (ui::CurrencyName c : currencies)
    if (!_redeemAccountDict.count(c)) {
      // The size before push_back is the position the new account will get: with two accounts
      // loaded, the third is indexed as 2.
      _redeemAccountDict[c] = _redeemAccounts.size();
      _redeemAccounts.push_back(RedeemAccount{c, "", ""});
    }
  _loaded = true;
  SaveAccountsToLocal();
}

void RdmRedeemManager::Reindex() {
  _redeemAccountDict.clear();
  // A currency listed twice keeps its first account, as the lookup always did.
  for (size_t i = 0; i < _redeemAccounts.size(); ++i)
    _redeemAccountDict.emplace(_redeemAccounts[i].currencyName, i);
}

// The reference points into the vector. A later call that adds another currency may reallocate it,
// so do not keep the reference across calls. An account added here stays in memory until the next
// save.
RedeemAccount& RdmRedeemManager::GetAccount(ui::CurrencyName currency) {
  auto it = _redeemAccountDict.find(currency);
  if (it == _redeemAccountDict.end()) {
    it = _redeemAccountDict.emplace(currency, _redeemAccounts.size()).first;
    _redeemAccounts.push_back(RedeemAccount{currency, "", ""});
  }
  return _redeemAccounts[it->second];
}

void RdmRedeemManager::SetAccount(ui::CurrencyName currency, const std::string& account,
                                  const std::string& email) {
  RedeemAccount& stored = GetAccount(currency);
  stored.account = account;
  stored.email = email;
  SaveAccountsToLocal();
}

void RdmRedeemManager::SetAddress(const std::string& name, const std::string& phoneNumber,
                                  const std::string& email, const std::string& addressLine1,
                                  const std::string& addressLine2, const std::string& city) {
  _address = RedeemAddress{name, phoneNumber, email, addressLine1, addressLine2, city};
  SaveAddress();
}

void RdmRedeemManager::SaveAccountsToLocal() {
  engine::Prefs& prefs = engine::Prefs::Shared();
  prefs.SetString(AccountsJsonPrefKey, AccountsToJson(_redeemAccounts));
  prefs.Save();
}

void RdmRedeemManager::SaveAddress() {
  engine::Prefs& prefs = engine::Prefs::Shared();
  prefs.SetString(AddressJsonPrefKey, AddressToJson(_address));
  prefs.Save();
}

void RdmRedeemManager::SubmitRedeemRequest(const RedeemAccount& account, const RdmNS::RdmItem& item,
                                           RdmNS::ReviewSuccessDelegate success,
                                           RdmNS::ReviewFailDelegate fail) {
  if (RdmNS::RdmApi::GetRdmStatus() != RdmNS::RdmStatus::RDM_OPEN) {
    if (fail) fail(-1, "the reward mode is not open");
    return;
  }
  // The email goes before the account here, the reverse of SetAccount's parameter order.
  RdmNS::RdmApi::SendReviewByItem(account.email, account.account, item, std::move(success), std::move(fail));
}

}  // namespace reward
