#pragma once
// One redeem card of the wallet: the item's value and, by the currency's redeem type, either a
// button to the card detail panel (Task) or a delivery order the card opens, shows and
// finishes itself (CountDownTask).
//
// A completed order is sent to the redeem service as a redeem request for the card's item with
// the stored account (the value held since the order opened is given back just before, so the
// service sees the balance the request needs and the SDK debits it once on acceptance). Until
// the service accepts it the order stays open, and the card offers a retry.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/rdm/RdmConfig.h"
#include "ui/CurrencyName.h"
#include "ui/UIPanel.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

struct RdmRedeemCardConfig;
struct RedeemActiveTask;

class RedeemCardUI : public engine::Component {
 public:
  engine::Handle<engine::Text> cashText;
  engine::Handle<engine::Button> button;
  engine::Handle<engine::Text> buttonText;
  engine::Handle<engine::Image> redeemBtnBack;
  engine::Handle<engine::GameObject> orderDeliveryTaskContent;
  engine::Handle<engine::Text> orderDeliveryTimeText;
  engine::Handle<engine::Text> orderDeliveryDesText;
  engine::Handle<engine::Text> progressFillText;
  engine::Handle<engine::Image> taskProgressFillImage;
  engine::Handle<engine::Text> successRedeemText;
  // The wallet that holds the card (an RdmWalletDetailPanel); set when the wallet creates it.
  engine::Handle<ui::UIPanel> wallet;

  RedeemCardUI& InitCard(const RdmNS::RdmItem& item, ui::CurrencyName currency, int index);
  RedeemCardUI& UpdateInfo();
  void OnRedeemClick();
  // The card's order state preference: currency + index + "ActiveOrder", 1 while an order is open.
  int GetCountDownTaskState() const;
  void SetCountDownTaskState(int state) const;

  const RdmNS::RdmItem& Item() const { return _item; }
  int Index() const { return _index; }
  ui::CurrencyName Currency() const { return _currency; }
  const RdmRedeemCardConfig* CardConfig() const { return _cardConfig; }
  RedeemActiveTask* ActiveTask() const;
  bool OrderSendFailed() const { return _orderSendFailed; }

  static void Register(engine::TypeBuilder<RedeemCardUI>& t);
  std::string TypeName() const override { return "RedeemCardUI"; }

 private:
  void Update() override;
  void OpenOrder();
  void SubmitCompletedOrder();
  void OrderAccepted(const std::string& requestId);
  void OrderNotAccepted(int64_t code, const std::string& message);
  void CloseOrder();
  // Adds `amount` (negative to debit) to the true balance the way a fly reward does.
  void MoveTrueBalance(float amount) const;
  // Whether the item's value is debited and held for the open order ("PayPal0OrderHeld").
  std::string HeldKey() const;
  void SetHeld(bool held) const;
  bool IsHeld() const;

  RdmNS::RdmItem _item;
  ui::CurrencyName _currency = ui::CurrencyName::PayPal;
  int _index = 0;
  const RdmRedeemCardConfig* _cardConfig = nullptr;
  bool _hasOrder = false;
  bool _orderSubmitting = false;
  bool _orderSendFailed = false;
};

}  // namespace reward
