/*
 * Runs a wallet card through its states: redeemable, order open, order sent, redeemed. InitCard
 * restores the state from preferences, OnRedeemClick starts a redemption, and Update follows an
 * open order until its target is reached or its deadline passes. An order moves the item's value
 * out of the true balance and back, with the held flag in preferences recording which side it is
 * on. UpdateInfo redraws the card from the current flags, so it follows each change of state.
 */
#include "reward/redeem/RedeemCardUI.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/redeem/PanelWidgets.h"
#include "reward/redeem/RdmRedeemCardConfig.h"
#include "reward/redeem/RdmRedeemManager.h"
#include "reward/redeem/RdmTimeManager.h"
#include "reward/redeem/RdmWalletDetailPanel.h"
#include "reward/redeem/RedeemCardDetailPanel.h"
#include "reward/redeem/RedeemText.h"
#include "reward/redeem/SubmitAccountInfoPanel.h"
#include "reward/redeem/SubmitResultPanel.h"
#include "reward/redeem/WaitingPanel.h"
#include "reward/tasks/RdmTaskManager.h"
#include "ui/RdmReusePanelManager.h"

namespace reward {

namespace {

const engine::Color kWhite = engine::Color::White();
const engine::Color kGrey = engine::Color::FromRgba8(160, 160, 160);
const engine::Color kGreyLabel = engine::Color::FromRgba8(110, 104, 96);

// Arguments are the currency, the result type and, on success, the request ID. A scene without the
// result panel is tolerated, because the outcome has already been recorded by then.
void ShowResult(std::vector<std::any> args) {
  try {
    SubmitResultPanel::ShowPanel(std::move(args));
  } catch (const ui::MissingPanelError&) {
  }
}

}  // namespace

// `wallet` is not registered as a field, since the wallet that creates the card sets it in code.
void RedeemCardUI::Register(engine::TypeBuilder<RedeemCardUI>& t) {
  t.Field("cashText", &RedeemCardUI::cashText)
      .Field("button", &RedeemCardUI::button)
      .Field("buttonText", &RedeemCardUI::buttonText)
      .Field("redeemBtnBack", &RedeemCardUI::redeemBtnBack)
      .Field("orderDeliveryTaskContent", &RedeemCardUI::orderDeliveryTaskContent)
      .Field("orderDeliveryTimeText", &RedeemCardUI::orderDeliveryTimeText)
      .Field("orderDeliveryDesText", &RedeemCardUI::orderDeliveryDesText)
      .Field("progressFillText", &RedeemCardUI::progressFillText)
      .Field("taskProgressFillImage", &RedeemCardUI::taskProgressFillImage)
      .Field("successRedeemText", &RedeemCardUI::successRedeemText);
  t.Method("OnRedeemClick", &RedeemCardUI::OnRedeemClick);
}

int RedeemCardUI::GetCountDownTaskState() const {
  // For the first PayPal card the key is "PayPal0ActiveOrder"; a key that was not written yet
  // reads as 0, no order.
  return engine::Prefs::Shared().GetInt(
      std::string(ui::CurrencyNameText(_currency)) + std::to_string(_index) + "ActiveOrder", 0);
}

void RedeemCardUI::SetCountDownTaskState(int state) const {
  engine::Prefs& prefs = engine::Prefs::Shared();
  prefs.SetInt(std::string(ui::CurrencyNameText(_currency)) + std::to_string(_index) + "ActiveOrder", state);
  // Saved at once, so that InitCard finds the open order again after a restart.
  prefs.Save();
}

// Null without an open order, without a task manager, or when the manager has no such task. Update
// does nothing in these cases.
RedeemActiveTask* RedeemCardUI::ActiveTask() const {
  if (!_hasOrder) return nullptr;
  RdmTaskManager* tasks = RdmTaskManager::Instance.Get();
  return tasks ? tasks->FindActiveOrderTask(_currency, _index) : nullptr;
}

RedeemCardUI& RedeemCardUI::InitCard(const RdmNS::RdmItem& item, ui::CurrencyName currency, int index) {
  _item = item;
  // Currency and index have to be set before GetCountDownTaskState below, which builds its key
  // from them.
  _currency = currency;
  _index = index;
  _cardConfig = RdmRedeemCardConfigManager::GetRdmRedeemCardConfig(currency, index);
  if (!_cardConfig)
    engine::Log::Error("Redeem card: no card record for " + std::string(ui::CurrencyNameText(currency)) +
                       " item " + std::to_string(index));
  RdmTaskManager* tasks = RdmTaskManager::Instance.Get();
  // Without a task manager a stored order is treated as not open for this run; its preference
  // stays 1, so a later InitCard can pick it up.
  _hasOrder = GetCountDownTaskState() == 1 && tasks;
  if (_hasOrder) tasks->GetActiveOrderTask(_currency, _index);  // fetched, or created when none is stored
  return UpdateInfo();
}

// Draws one of three views, tested in this order: an open order, a redeemed card, a card that can
// be redeemed. Each branch sets the visibility of the order block, the button and the success
// text, because the card may come from either of the other views.
RedeemCardUI& RedeemCardUI::UpdateInfo() {
  SetText(cashText.Get(), "$" + CurrencyManager::CovertToDisplayString(_item.value));
  const bool redeemed = _cardConfig && _cardConfig->IsRedeemed();
  engine::GameObject* order = orderDeliveryTaskContent.Get();
  if (_hasOrder) {
    // A completed order that the service has not accepted yet offers a retry.
    ShowWidget(button.Get(), _orderSendFailed);
    if (_orderSendFailed) {
      SetText(buttonText.Get(), RedeemText("Card.Retry", "RETRY"));
      if (engine::Button* b = button.Get()) b->interactable = true;
      if (engine::Image* back = redeemBtnBack.Get()) back->color = kWhite;
      if (engine::Text* label = buttonText.Get()) label->color = kWhite;
    }
    ShowWidget(successRedeemText.Get(), false);
    if (order) order->SetActive(true);
    return *this;
  }
  if (order) order->SetActive(false);
  if (redeemed) {
    ShowWidget(button.Get(), false);
    ShowWidget(successRedeemText.Get(), true);
    // Written by OrderAccepted or by the detail panel's Success; without a stored ID the plain
    // label is used.
    const std::string id = engine::Prefs::Shared().GetString(_cardConfig->RedeemedKey() + "RequestId", "");
    SetText(successRedeemText.Get(), id.empty()
                                         ? RedeemText("Card.Redeemed", "REDEEMED")
                                         : RedeemText("Card.RedeemedWithId", "REDEEMED\nID:{0}", {id}));
    return *this;
  }
  ShowWidget(button.Get(), true);
  ShowWidget(successRedeemText.Get(), false);
  SetText(buttonText.Get(), RedeemText("Card.Redeem", "REDEEM"));
  // Only a balance the service accepts opens the way: the whole value, not only its whole part.
  const bool ready = _cardConfig && _cardConfig->IsCashComplete() && _cardConfig->IsFunded();
  // A card without a record counts as not ready, so its button is grey and does not react.
  if (engine::Button* b = button.Get()) b->interactable = ready;
  if (engine::Image* back = redeemBtnBack.Get()) back->color = ready ? kWhite : kGrey;
  if (engine::Text* label = buttonText.Get()) label->color = ready ? kWhite : kGreyLabel;
  return *this;
}

void RedeemCardUI::OnRedeemClick() {
  ui::CurrencyName currency = _currency;
  try {
    // The item's own currency is preferred; the one given to InitCard is the fallback when it
    // cannot be converted.
    currency = ToCurrencyName(_item.currency);
  } catch (const CurrencyError&) {
  }
  RedeemTaskType type = RedeemTaskType::Task;
  try {
    type = CurrencyManager::GetCurrencyConfig(currency).redeemTaskType;
  } catch (const CurrencyError& e) {
    engine::Log::Error(std::string("Redeem card: ") + e.what());
    return;
  }
  // Countdown currencies handle the order on the card itself; other types go to the detail panel
  // at the end.
  if (type == RedeemTaskType::CountDownTask) {
    if (_hasOrder) {
      // With an order open a tap can only resend a completed one whose last attempt failed, and
      // not while a request is still out.
      if (_orderSendFailed && !_orderSubmitting) SubmitCompletedOrder();
      return;
    }
    // The same conditions as `ready` in UpdateInfo plus the redeemed test, checked again at the
    // moment of the tap.
    if (!_cardConfig || !_cardConfig->IsCashComplete() || !_cardConfig->IsFunded() ||
        _cardConfig->IsRedeemed())
      return;
    engine::Handle<RedeemCardUI> self(this);
    try {
      // The order opens only when the account panel hides with a RedeemAccount as its result;
      // closing it in another way changes nothing.
      SubmitAccountInfoPanel::ShowPanel({currency}).OnPanelHide([self, currency](const std::any& result) {
        const auto* account = std::any_cast<RedeemAccount>(&result);
        RedeemCardUI* card = self.Get();
        if (!account || !card) return;
        // The account is stored now because the request is sent much later, from
        // SubmitCompletedOrder, which reads it from the manager.
        if (RdmRedeemManager* manager = RdmRedeemManager::Instance.Get())
          manager->SetAccount(currency, account->account, account->email);
        card->OpenOrder();
      });
    } catch (const ui::MissingPanelError&) {
    }
    return;
  }
  try {
    // The arguments must stay in this order: the detail panel reads the item from the first and
    // the index from the second.
    ui::RdmReusePanelManager::GetPanel<RedeemCardDetailPanel>(currency).Show({_item, _index});
  } catch (const ui::MissingPanelError&) {
  }
}

std::string RedeemCardUI::HeldKey() const {
  return std::string(ui::CurrencyNameText(_currency)) + std::to_string(_index) + "OrderHeld";
}

void RedeemCardUI::SetHeld(bool held) const {
  engine::Prefs& prefs = engine::Prefs::Shared();
  prefs.SetInt(HeldKey(), held ? 1 : 0);
  // Saved at once, so a restart knows whether the value still has to be given back.
  prefs.Save();
}

bool RedeemCardUI::IsHeld() const {
  return engine::Prefs::Shared().GetInt(HeldKey(), 0) == 1;
}

// Takes the result of a fly event as a template, replaces its value and currency, and adds it to
// the true balance. For an item worth 5, opening the order passes -5 and expiry passes +5. The
// displayed balance is synced afterwards so that both agree.
void RedeemCardUI::MoveTrueBalance(float amount) const {
  RdmNS::CanShowResult result = RdmSdkManager::GetCanShowResult(
      _currency, _currency == ui::CurrencyName::Amazon ? RdmEventName::FlyAm : RdmEventName::FlyPP);
  result.value = amount;
  result.currency = std::string(ui::CurrencyNameText(_currency));
  CurrencyManager::AddTrueCurrency(result);
  CurrencyManager::SyncTheDisplayCurrencyToTrue(_currency);
}

void RedeemCardUI::OpenOrder() {
  // Checked before anything is changed: without a task manager no order is recorded and no value
  // is debited.
  RdmTaskManager* tasks = RdmTaskManager::Instance.Get();
  if (!tasks) {
    engine::Log::Error("Redeem card: no task manager; the order is not opened");
    return;
  }
  SetCountDownTaskState(1);
  _hasOrder = true;
  _orderSendFailed = false;
  // Called for its effect: it creates the order task that Update will look up.
  tasks->GetActiveOrderTask(_currency, _index);
  MoveTrueBalance(-_item.value);
  SetHeld(true);
  UpdateInfo();
  // The wallet is told because the debit changes the balance. The cast gives null for an empty
  // handle or another kind of panel, and the call is then skipped.
  if (auto* w = dynamic_cast<RdmWalletDetailPanel*>(wallet.Get())) w->UpdateCardInfo();
}

// Ends the order on expiry and on acceptance alike. It leaves the held value alone, because only
// the expiry path may have to give it back.
void RedeemCardUI::CloseOrder() {
  if (RdmTaskManager* tasks = RdmTaskManager::Instance.Get()) {
    tasks->RemoveActiveOrderTask(_currency, _index);
    tasks->SaveTask();
  }
  _hasOrder = false;
  _orderSubmitting = false;
  _orderSendFailed = false;
  // Back to 0, so the next InitCard does not bring the order back.
  SetCountDownTaskState(0);
}

void RedeemCardUI::Update() {
  RedeemActiveTask* task = ActiveTask();
  if (!task) return;
  bool timedOut = false;
  const std::optional<platform::LocalDateTime> deadline = task->TargetTime();
  // An unreadable deadline is replaced by the current time just to have a text to show; that case
  // is handled separately below.
  const std::string remain =
      RdmTimeManager::RemainText(deadline.value_or(RdmTimeManager::NowLocal()), &timedOut);
  const int target = task->TargetCount();
  const int count = task->currentCount;
  SetText(orderDeliveryTimeText.Get(),
          RedeemText("Card.OrderTime", "Order Delivery Time: <color=#FF5B00>{0}</color>", {remain}));
  // In the frame the target is reached neither flag is set yet, so the text stays as it was until
  // the submission below sets one.
  if (count >= target) {
    if (_orderSubmitting)
      SetText(orderDeliveryDesText.Get(),
              RedeemText("Card.OrderSending", "Order complete: sending your redeem request..."));
    else if (_orderSendFailed)
      SetText(orderDeliveryDesText.Get(),
              RedeemText("Card.OrderRetry", "Order complete, but the server is not responding. Tap RETRY."));
  } else {
    SetText(
        orderDeliveryDesText.Get(),
        RedeemText("Card.OrderDes", "You Must Watch {0} videos to activate order", {std::to_string(target)}));
  }
  SetText(progressFillText.Get(), std::to_string(count) + "/" + std::to_string(target));
  // 3 of 4 videos fill 0.75 and 5 of 4 are capped at 1. A target of 0 counts as full, which avoids
  // a division by zero.
  if (engine::Image* fill = taskProgressFillImage.Get())
    fill->fillAmount =
        target > 0 ? std::min(1.0f, static_cast<float>(count) / static_cast<float>(target)) : 1.0f;

  // After a restart both flags are false, so a completed order that was not accepted is sent again
  // without a tap. After a failure in the same run it waits for RETRY, which keeps Update from
  // resending every frame.
  if (count >= target) {
    // The target test comes first: an order completed in the frame its deadline passes is kept.
    if (!_orderSubmitting && !_orderSendFailed) SubmitCompletedOrder();
    return;
  }
  // A deadline that cannot be read ends the order like an expired one; otherwise it could stay
  // open with no end.
  if (timedOut || !deadline) {
    if (!deadline)
      engine::Log::Error("Redeem card: unreadable order deadline \"" + task->targetTimeStr + "\"");
    // `task` must not be used from here on, since CloseOrder removes it from the manager; the log
    // line above therefore reads it first.
    CloseOrder();
    // Only a value that is still marked as held goes back, so an order without a debit on record
    // adds nothing.
    if (IsHeld()) MoveTrueBalance(_item.value);
    SetHeld(false);
    UpdateInfo();
    if (auto* w = dynamic_cast<RdmWalletDetailPanel*>(wallet.Get())) w->UpdateCardInfo();
  }
}

// Called by Update when the target is reached and by a tap on RETRY. Without a manager it returns
// before changing a flag, so an automatic attempt is repeated on the next Update.
void RedeemCardUI::SubmitCompletedOrder() {
  RdmRedeemManager* manager = RdmRedeemManager::Instance.Get();
  if (!manager) return;
  // Set before UpdateInfo, which then hides the RETRY button, and before the request, so Update
  // does not send a second one.
  _orderSubmitting = true;
  _orderSendFailed = false;
  UpdateInfo();
  ShowWaiting(true);
  // The value held since the order opened goes back first; on acceptance the SDK debits it.
  // The flag is cleared first, so a run killed while the request is out does not give the
  // value back a second time.
  if (IsHeld()) {
    SetHeld(false);
    MoveTrueBalance(_item.value);
  }
  engine::Handle<RedeemCardUI> self(this);
  // Both answers go through the handle, so one that arrives after the card is destroyed is
  // dropped.
  manager->SubmitRedeemRequest(
      manager->GetAccount(_currency), _item,
      [self](const std::string& requestId, int32_t) {
        if (RedeemCardUI* card = self.Get()) card->OrderAccepted(requestId);
      },
      [self](int64_t code, const std::string& message) {
        if (RedeemCardUI* card = self.Get()) card->OrderNotAccepted(code, message);
      });
}

void RedeemCardUI::OrderAccepted(const std::string& requestId) {
  // Closing first clears _hasOrder; otherwise UpdateInfo below would still draw the order view
  // instead of the redeemed one.
  CloseOrder();
  if (_cardConfig) {
    _cardConfig->SetToRedeemed();
    engine::Prefs& prefs = engine::Prefs::Shared();
    // Must be stored before UpdateInfo, which reads the ID for the success text.
    prefs.SetString(_cardConfig->RedeemedKey() + "RequestId", requestId);
    prefs.Save();
  }
  // No value is moved here: the held amount went back before sending, so only the display has to
  // catch up with the true balance.
  CurrencyManager::SyncTheDisplayCurrencyToTrue(_currency);
  ShowWaiting(false);
  UpdateInfo();
  if (auto* w = dynamic_cast<RdmWalletDetailPanel*>(wallet.Get())) w->UpdateCardInfo();
  ShowResult({_currency, SubmitResultType::SubmitSuccess, requestId});
}

// Keeps the order open: its task and stored state stay, and only the flags change, so UpdateInfo
// offers RETRY. For an item worth 5 the balance has moved by -5 on opening, +5 before sending and
// -5 again here.
void RedeemCardUI::OrderNotAccepted(int64_t code, const std::string& message) {
  engine::Log::Info("Redeem card: the completed order was not accepted (" + std::to_string(code) + ") " +
                    message);
  _orderSubmitting = false;
  _orderSendFailed = true;
  MoveTrueBalance(-_item.value);  // held again until the request goes through
  SetHeld(true);
  ShowWaiting(false);
  UpdateInfo();
  ShowResult({_currency, SubmitResultType::SubmitFailed});
}

}  // namespace reward
