/*
 * Fills the listed rows with the made-up customers each time the panel is shown. The component
 * base binds the close button in Awake and then calls BindButtonEvent, which the panel overrides
 * to attach the click. LShow later hands customer i to row i, and the row copies it and writes its
 * own texts.
 */
#include "reward/redeem/RedeemedListPanel.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/redeem/PanelWidgets.h"
#include "reward/redeem/RedeemText.h"

namespace reward {

void RedeemedListColumnUI::Register(engine::TypeBuilder<RedeemedListColumnUI>& t) {
  t.Field("userIdText", &RedeemedListColumnUI::userIdText)
      .Field("amountText", &RedeemedListColumnUI::amountText)
      .Field("dateText", &RedeemedListColumnUI::dateText)
      .Field("shareText", &RedeemedListColumnUI::shareText)
      .Field("exampleText", &RedeemedListColumnUI::exampleText);
}

void RedeemedListColumnUI::Init(const MockRedeemedCustomer& customer) {
  _customer = customer;
  SetText(userIdText.Get(), customer.userId);
  SetText(amountText.Get(), customer.amount);
  SetText(dateText.Get(), customer.date);
  SetText(shareText.Get(), customer.share);
  SetText(exampleText.Get(), RedeemText("Redeem.List.Example", "Example"));
}

void RedeemedListPanelComponents::Awake() {
  UIPanel::Awake();
  RedeemedListPanelCloseBtnBtn = ui::BindButton(*this, "RedeemedListPanelCloseBtn");
  BindButtonEvent();
}

void RedeemedListPanel::Register(engine::TypeBuilder<RedeemedListPanel>& t) {
  t.Base<ui::UIPanel>();
  t.Field("redeemedList", &RedeemedListPanel::redeemedList);
}

void RedeemedListPanel::BindButtonEvent() {
  OnClick(RedeemedListPanelCloseBtnBtn.Get(), this, &RedeemedListPanel::OnCloseBtnClick);
}

void RedeemedListPanel::LShow() {
  UIPanel::LShow();
  // Set before the manager lookup, so the title names the rows as examples even when the early
  // return below is taken.
  SetText(RedeemedListTitleText(), RedeemText("Redeem.List.Title", "EXAMPLES - NOT REAL PAYOUTS"));
  MockRedeemedCustomerManager* customers = MockRedeemedCustomerManager::Instance.Get();
  if (!customers) {
    engine::Log::Error("Redeemed list: no MockRedeemedCustomerManager in the scene");
    return;
  }
  if (redeemedList.size() < customers->redeemedCustomers.size())
    engine::Log::Error("Redeemed list: fewer rows than customers");
  // Stops at the shorter list: with 8 rows and 9 customers the last customer is left out, with 9
  // rows and 8 customers the last row is not touched. Empty handles are skipped.
  for (size_t i = 0; i < redeemedList.size() && i < customers->redeemedCustomers.size(); ++i)
    if (RedeemedListColumnUI* row = redeemedList[i].Get()) row->Init(customers->redeemedCustomers[i]);
}

}  // namespace reward
