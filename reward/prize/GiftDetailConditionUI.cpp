/*
 * Measures redeem conditions against the SDK's counters and draws one of them as a row. The static
 * functions hold the rule and need no row, so AllAchieved can judge a currency's item without the
 * panel, while a row applies the same rule to its own copy of a condition. Counters are read again
 * at each call; nothing here caches progress.
 */
#include "reward/prize/GiftDetailConditionUI.h"

#include <algorithm>

#include "engine/scene/TypeBuilder.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/redeem/PanelWidgets.h"
#include "reward/redeem/RedeemText.h"
#include "sdk/rdm/RdmApi.h"

namespace reward {

void GiftDetailConditionUI::Register(engine::TypeBuilder<GiftDetailConditionUI>& t) {
  t.Field("desText", &GiftDetailConditionUI::desText)
      .Field("progressFill", &GiftDetailConditionUI::progressFill)
      .Field("progressPercentText", &GiftDetailConditionUI::progressPercentText);
}

int GiftDetailConditionUI::Progress(const RdmNS::RdmItemCondition& condition) {
  const std::string name = condition.name.value_or("");
  if (name == ActiveDayConditionName) return RdmNS::RdmApi::GetDayActive();
  if (name == ShowAdConditionName) return RdmNS::RdmApi::GetShowAdNumber();
  return 0;
}

bool GiftDetailConditionUI::Achieved(const RdmNS::RdmItemCondition& condition) {
  // A condition whose name has no counter has progress 0, so it is met only when its value is 0 or
  // less.
  return Progress(condition) >= condition.value;
}

bool GiftDetailConditionUI::AllAchieved(ui::CurrencyName currency) {
  const RdmNS::RdmItem* item = RdmSdkManager::GetTargetRdmItem(currency, 0);
  // No item means not achieved, whereas an item with an empty condition list passes, since all_of
  // is true for an empty range.
  if (item == nullptr) return false;
  return std::all_of(item->conditions.begin(), item->conditions.end(), &Achieved);
}

void GiftDetailConditionUI::Init(const RdmNS::RdmItemCondition& condition) {
  _condition = condition;
  UpdateInfo();
}

void GiftDetailConditionUI::UpdateInfo() {
  const int progress = Progress(_condition);
  const std::string name = _condition.name.value_or("");
  const std::string value = std::to_string(_condition.value);
  // A name outside these branches leaves the description as it was.
  if (name == ActiveDayConditionName)
    SetText(desText.Get(), RedeemText("Prize.Gift.ActiveDays", "Active {0} days", {value}));
  else if (name == LevelConditionName || name == TollgateConditionName)
    SetText(desText.Get(), RedeemText("Prize.Gift.RushLevel", "Rush level {0}", {value}));
  else if (name == ShowAdConditionName)
    SetText(desText.Get(), RedeemText("Prize.Gift.WatchAds", "Watch {0} reward ads", {value}));
  // 2 of 5 fills 0.4 of the bar; 7 of 5 stops at 1 while the text still says 7/5. A value of 0 or
  // less counts as full, which also avoids dividing by zero.
  if (engine::Image* fill = progressFill.Get())
    fill->fillAmount =
        _condition.value > 0 ? std::min(1.0f, static_cast<float>(progress) / _condition.value) : 1.0f;
  SetText(progressPercentText.Get(), std::to_string(progress) + "/" + value);
}

}  // namespace reward
