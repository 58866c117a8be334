#pragma once
// One day slot of the prize centre's sign-in week: "Day 3", the signed mark, the prize picture
// on its value back (gray while locked) and "X" with the amount the slot pays. What it pays, a
// (currency, event) pair, is scene data; the decision shown is kept, so signing in pays exactly
// the amount the slot showed.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "reward/currency/RdmEventName.h"
#include "reward/daily/DailyClass.h"
#include "sdk/rdm/CanShowResult.h"
#include "ui/CurrencyName.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Tarn {

class MyPrizeCenterDailySignUI : public engine::Component {
 public:
  static constexpr engine::Color kLockTint{0.55f, 0.55f, 0.55f, 1.0f};

  engine::Handle<engine::Image> checkImg;
  engine::Handle<engine::Image> valueBackImg;
  engine::Handle<engine::Image> prizeIconImg;
  engine::Handle<engine::Text> valueText;
  engine::Handle<engine::Text> dayText;
  ui::CurrencyName currencyName = ui::CurrencyName::iPhone12;
  reward::RdmEventName eventName = reward::RdmEventName::iPhoneRv;
  DailyClass daily;

  // Lock: no mark, both images gray; Got: the mark, white; ToGet: no mark, white. Then asks the
  // slot's decision anew and shows its value.
  void UpdateInfo(const DailyClass& slot);
  const RdmNS::CanShowResult& Result() const { return _result; }

  static void Register(engine::TypeBuilder<MyPrizeCenterDailySignUI>& t);
  std::string TypeName() const override { return "MyPrizeCenterDailySignUI"; }

 private:
  RdmNS::CanShowResult _result;
};

}  // namespace Tarn
