#pragma once
// The payout accounts (one per currency) and the postal address, loaded from the preference
// store when the component starts and saved whole on every change, and the one call that
// submits a redeem request to the service through the reward-rules SDK.
//
//   RdmRedeemManager::Instance->SetAccount(ui::CurrencyName::PayPal, "me@example.com", "me@example.com");
//   RdmRedeemManager::Instance->SubmitRedeemRequest(account, item, onSuccess, onFail);

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "reward/redeem/RedeemAccount.h"
#include "sdk/rdm/RdmCallbackManager.h"
#include "sdk/rdm/RdmConfig.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class RdmRedeemManager : public engine::Component {
 public:
  static constexpr const char* AccountsJsonPrefKey = "AccountsJsonPrefKey";
  static constexpr const char* AddressJsonPrefKey = "AddressJsonPrefKey";

  static engine::Handle<RdmRedeemManager> Instance;

  // Every currency has one after loading; before, an empty account of the currency is added.
  RedeemAccount& GetAccount(ui::CurrencyName currency);
  void SetAccount(ui::CurrencyName currency, const std::string& account, const std::string& email);
  void SetAddress(const std::string& name, const std::string& phoneNumber, const std::string& email,
                  const std::string& addressLine1, const std::string& addressLine2, const std::string& city);
  const RedeemAddress& Address() const { return _address; }
  const std::vector<RedeemAccount>& Accounts() const { return _redeemAccounts; }

  // RdmApi::SendReviewByItem(account.email, account.account, item, success, fail). Exactly one
  // callback runs later; with the reward mode closed the failure runs at once (the SDK itself
  // would run neither and leave a waiting panel up for ever).
  void SubmitRedeemRequest(const RedeemAccount& account, const RdmNS::RdmItem& item,
                           RdmNS::ReviewSuccessDelegate success, RdmNS::ReviewFailDelegate fail);

  void LoadAccountsFromLocal();
  void LoadAddressFromLocal();
  void SaveAccountsToLocal();
  void SaveAddress();

  static void Register(engine::TypeBuilder<RdmRedeemManager>& t);
  std::string TypeName() const override { return "RdmRedeemManager"; }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Reindex();

  std::vector<RedeemAccount> _redeemAccounts;
  std::map<ui::CurrencyName, size_t> _redeemAccountDict;  // index into _redeemAccounts
  RedeemAddress _address;
  bool _loaded = false;
};

}  // namespace reward
