/*
 * Fills the card's condition list and drives its redeem request. LShow takes the item and index,
 * looks up the card record, rebuilds the rows and sets the button state. A tap on the redeem
 * button opens the account panel, whose result is stored and submitted through RdmRedeemManager,
 * and the answer comes back through Success or Fail. UpdateRedeemInfo derives the button from the
 * record and the _submitting flag, so it has to run after either one changes.
 */
#include "reward/redeem/RedeemCardDetailPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/redeem/CardSubTaskProgressUI.h"
#include "reward/redeem/PanelWidgets.h"
#include "reward/redeem/RdmRedeemCardConfig.h"
#include "reward/redeem/RdmRedeemManager.h"
#include "reward/redeem/RedeemText.h"
#include "reward/redeem/SubmitAccountInfoPanel.h"
#include "reward/redeem/SubmitResultPanel.h"
#include "reward/redeem/WaitingPanel.h"
#include "reward/tasks/RdmTaskManager.h"
#include "sdk/rdm/RdmApi.h"

namespace reward {

namespace {
// Length of the pop-in animation that LShow starts.
constexpr float kScaleSeconds = 0.4f;
// Below this ratio the panel grows to a scale of 0.8 instead of 1.
constexpr float kTallScreenRatio = 1.4f;

// Turns the item's currency into the enum; a value that ToCurrencyName rejects gives `fallback`,
// so callers need no try block of their own.
ui::CurrencyName CurrencyOf(const RdmNS::RdmItem& item, ui::CurrencyName fallback) {
  try {
    return ToCurrencyName(item.currency);
  } catch (const CurrencyError&) {
    return fallback;
  }
}
}  // namespace

void RedeemCardDetailPanelComponents::Awake() {
  UIPanel::Awake();
  CloseBtnBtn = ui::BindButton(*this, "Back/TopLayout/CloseBtn");
  RedeemBtnBtn = ui::BindButton(*this, "Back/BottomLayout/RedeemBtn");
  RedeemCardBtn = ui::BindButton(*this, "Back/CardLayout/RedeemCard");
  // Has to come last: BindButtonEvent reads the button handles filled just above.
  BindButtonEvent();
}

void RedeemCardDetailPanel::Register(engine::TypeBuilder<RedeemCardDetailPanel>& t) {
  t.Base<ui::UIPanel>();
  t.Field("rowTemplate", &RedeemCardDetailPanel::rowTemplate);
}

void RedeemCardDetailPanel::BindButtonEvent() {
  OnClick(CloseBtnBtn.Get(), this, &RedeemCardDetailPanel::OnCloseBtnBtnClick);
  OnClick(RedeemBtnBtn.Get(), this, &RedeemCardDetailPanel::OnRedeemBtnBtnClick);
}

int RedeemCardDetailPanel::RowCount() const {
  // TaskLayoutRect is not const, because it looks the child up through its ChildWidget, hence the
  // cast. Without a layout the count is 0.
  engine::RectTransform* layout = const_cast<RedeemCardDetailPanel*>(this)->TaskLayoutRect();
  return layout ? static_cast<int>(layout->GetGameObject().Children().size()) : 0;
}

void RedeemCardDetailPanel::LShow() {
  UIPanel::LShow();
  // A tween left from an earlier show would otherwise go on scaling the same transform as the new
  // one.
  if (_scale) _scale->Kill();
  if (engine::Image* back = BackImg()) {
    back->GetTransform().SetLocalScale({0.1f, 0.1f, 1});
    const float scale = RdmSdkManager::Ratio() < kTallScreenRatio ? 0.8f : 1.0f;
    _scale = engine::tween::Scale(back->GetTransform(), engine::Vector3{scale, scale, 1}, kScaleSeconds)
                 ->SetEase(engine::Ease::OutBack)
                 ->SetLink(engine::ObjectHandle(this));
  }
  if (Args.size() >= 2) {
    // The pointer form of any_cast gives null on a wrong type, so a bad argument leaves the value
    // of the previous show in place instead of throwing.
    if (const auto* item = std::any_cast<RdmNS::RdmItem>(&Args[0])) _rdmItem = *item;
    if (const auto* index = std::any_cast<int>(&Args[1])) _index = *index;
  } else {
    engine::Log::Error("Card detail panel: shown without (item, index)");
  }
  const ui::CurrencyName currency = CurrencyOf(_rdmItem, ui::CurrencyName::PayPal);
  // May be null. The rows are then left out and the redeem button stays disabled.
  _cardConfig = RdmRedeemCardConfigManager::GetRdmRedeemCardConfig(currency, _index);
  SetText(TittleText(), RedeemText("CardDetail.Title", "REDEEM"));
  SetText(RedeemCardValueText(), "$ " + CurrencyManager::CovertToDisplayString(_rdmItem.value));

  // The rows are rebuilt from the live tasks on every show.
  if (engine::RectTransform* layout = TaskLayoutRect()) {
    // The child pointers are copied first, so the destroying loop does not walk a list that it may
    // be changing.
    std::vector<engine::GameObject*> old;
    for (const auto& child : layout->GetGameObject().Children()) old.push_back(child.get());
    for (engine::GameObject* go : old) engine::DestroyImmediate(go);
    // Clones the template under the layout, then activates the copy and fills it from the task. A
    // missing template, or one without the row component, is logged and adds no row.
    auto addRow = [&](const RdmTask& task) {
      engine::GameObject* original = rowTemplate.Get();
      engine::GameObject* copy =
          original ? engine::Instantiate(*original, &layout->GetGameObject()) : nullptr;
      CardSubTaskProgressUI* row = copy ? copy->GetComponent<CardSubTaskProgressUI>() : nullptr;
      if (!row) {
        engine::Log::Error("Card detail panel: the row template has no CardSubTaskProgressUI");
        return;
      }
      copy->SetActive(true);
      row->Init(task);
    };
    // The cash condition counts as one, so a card with two sub-tasks says 3. The number comes from
    // the configuration, so a sub-task whose live task is not found gets no row but is still
    // counted.
    int conditions = 1;
    if (_cardConfig) {
      addRow(_cardConfig->DefaultTask());
      RdmTaskManager* tasks = RdmTaskManager::Instance.Get();
      for (const RdmTaskConfig& sub : _cardConfig->taskGroupConfig.subTaskConfigs) {
        RdmTask* task = tasks ? RdmTaskManager::GetTask(sub.id) : nullptr;
        if (!task) {
          engine::Log::Error("Card detail panel: no task \"" + sub.id + "\"");
          continue;
        }
        // Active days are refreshed from the SDK before the row is filled, so the row shows the
        // current count and not the one last stored in the task.
        if (task->type == RdmTaskType::ActiveDay) task->currentCount = RdmNS::RdmApi::GetDayActive();
        engine::Log::Info("Card detail panel: sub-task type " + std::to_string(static_cast<int>(task->type)));
        addRow(*task);
      }
      conditions = static_cast<int>(_cardConfig->taskGroupConfig.subTaskConfigs.size()) + 1;
    }
    SetText(PanelDetailText(),
            RedeemText("CardDetail.Conditions", "Withdraw cash after meeting {0} condtions.",
                       {std::to_string(conditions)}));
  }
  // Asks Update for one more refresh on its next run, in addition to the immediate one below.
  _relayoutIn = 1;
  UpdateRedeemInfo();
}

void RedeemCardDetailPanel::Update() {
  // Counts down once: 1 becomes 0 and refreshes, after which 0 and the initial -1 both fail the
  // first test.
  if (_relayoutIn > 0 && --_relayoutIn == 0) UpdateRedeemInfo();
}

void RedeemCardDetailPanel::UpdateRedeemInfo() {
  engine::Button* redeem = RedeemBtnBtn.Get();
  // Redeemed is tested first, since a redeemed card must stay disabled even when its conditions
  // are complete.
  if (_cardConfig && _cardConfig->IsRedeemed()) {
    SetText(RedeemBtnTextText(), RedeemText("CardDetail.Redeemed", "Redeemed"));
    if (redeem) redeem->interactable = false;
    return;
  }
  SetText(RedeemBtnTextText(), RedeemText("CardDetail.Redeem", "Redeem"));
  if (redeem) redeem->interactable = !_submitting && _cardConfig && _cardConfig->IsComplete();
}

void RedeemCardDetailPanel::OnRedeemBtnBtnClick() {
  // Repeats the conditions behind the button state and also requires the panel to be showing, so a
  // click that still gets through cannot start a second request.
  if (!isShowIng || _submitting || !_cardConfig || !_cardConfig->IsComplete() || _cardConfig->IsRedeemed())
    return;
  const ui::CurrencyName currency = CurrencyOf(_rdmItem, _cardConfig->currencyName);
  engine::Handle<RedeemCardDetailPanel> self(this);
  try {
    // The callback runs when the account panel hides. A result that holds no RedeemAccount ends it
    // before anything is stored or submitted. The handle covers this panel being destroyed while
    // the other one is open.
    SubmitAccountInfoPanel::ShowPanel({currency}).OnPanelHide([self, currency](const std::any& result) {
      const auto* account = std::any_cast<RedeemAccount>(&result);
      RedeemCardDetailPanel* p = self.Get();
      RdmRedeemManager* manager = RdmRedeemManager::Instance.Get();
      if (!account || !p || !manager) return;
      // Set before the request goes out, so the button is disabled while waiting, and an answer
      // delivered during the call would still clear the flag last.
      p->_submitting = true;
      p->UpdateRedeemInfo();
      ShowWaiting(true);
      // The account is stored first because the request below reads it back through GetAccount.
      manager->SetAccount(currency, account->account, account->email);
      manager->SubmitRedeemRequest(
          manager->GetAccount(currency), p->_rdmItem,
          [self](const std::string& answer, int32_t timestamp) {
            if (RedeemCardDetailPanel* panel = self.Get()) panel->Success(answer, timestamp);
          },
          [self](int64_t code, const std::string& message) {
            if (RedeemCardDetailPanel* panel = self.Get()) panel->Fail(code, message);
          });
    });
  } catch (const ui::MissingPanelError&) {
  }
}

// Marks the card redeemed before UpdateRedeemInfo, so the button changes straight to "Redeemed"
// without becoming tappable in between.
void RedeemCardDetailPanel::Success(const std::string& answer, int32_t) {
  _submitting = false;
  const ui::CurrencyName currency = CurrencyOf(_rdmItem, ui::CurrencyName::PayPal);
  if (_cardConfig) {
    _cardConfig->SetToRedeemed();
    engine::Prefs& prefs = engine::Prefs::Shared();
    // RedeemCardUI::UpdateInfo reads the same key to show the ID on the card.
    prefs.SetString(_cardConfig->RedeemedKey() + "RequestId", answer);
    prefs.Save();
  }
  UpdateRedeemInfo();
  ShowWaiting(false);
  // Brings the shown balance in line with the true one now that the request is accepted.
  CurrencyManager::SyncTheDisplayCurrencyToTrue(currency);
  try {
    // The service's request ID: the digits an operator finds the request by.
    SubmitResultPanel::ShowPanel({currency, SubmitResultType::SubmitSuccess, answer});
  } catch (const ui::MissingPanelError&) {
  }
}

void RedeemCardDetailPanel::Fail(int64_t code, const std::string& message) {
  // Cleared before UpdateRedeemInfo, which then enables the button again if the conditions still
  // hold. The card record is untouched, so the player can retry.
  _submitting = false;
  engine::Log::Info("Card detail panel: redeem request failed (" + std::to_string(code) + ") " + message);
  UpdateRedeemInfo();
  ShowWaiting(false);
  try {
    SubmitResultPanel::ShowPanel(
        {CurrencyOf(_rdmItem, ui::CurrencyName::PayPal), SubmitResultType::SubmitFailed});
  } catch (const ui::MissingPanelError&) {
  }
}

}  // namespace reward
