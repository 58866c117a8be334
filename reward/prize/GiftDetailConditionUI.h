#pragma once
// One redeem condition of the gift detail (mode 3): its description, a bar and
// "{progress}/{value}". Progress comes from the reward-rules SDK's counters: active days and
// watched reward videos; level conditions ("cp_level", "cp_tollgate") read 0, so they are
// never achieved and an item that carries one cannot be redeemed in this mode.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/rdm/RdmConfig.h"
#include "ui/CurrencyName.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class GiftDetailConditionUI : public engine::Component {
 public:
  static constexpr const char* ActiveDayConditionName = "active_day";
  static constexpr const char* LevelConditionName = "cp_level";
  static constexpr const char* ShowAdConditionName = "show_ad_number";
  static constexpr const char* TollgateConditionName = "cp_tollgate";

  engine::Handle<engine::Text> desText;
  engine::Handle<engine::Image> progressFill;
  engine::Handle<engine::Text> progressPercentText;

  void Init(const RdmNS::RdmItemCondition& condition);
  void UpdateInfo();
  bool IsAchieved() const { return Achieved(_condition); }
  const RdmNS::RdmItemCondition& Condition() const { return _condition; }

  // The counter a condition names (0 for any other name).
  static int Progress(const RdmNS::RdmItemCondition& condition);
  static bool Achieved(const RdmNS::RdmItemCondition& condition);
  // Every condition of the currency's first configured item is achieved (true for none); false
  // while the configuration lists no item for it.
  static bool AllAchieved(ui::CurrencyName currency);

  static void Register(engine::TypeBuilder<GiftDetailConditionUI>& t);
  std::string TypeName() const override { return "GiftDetailConditionUI"; }

 private:
  RdmNS::RdmItemCondition _condition;
};

}  // namespace reward
