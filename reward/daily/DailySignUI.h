#pragma once
// One day slot of the sign-in calendar: a claimed mark, a claim button, its day label ("Day 3",
// from the text table) and the amount label of the layout.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "reward/daily/DailyClass.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Tarn {

class DailySignUI : public engine::Component {
 public:
  DailyClass daily;
  engine::Handle<engine::GameObject> checkImg;
  engine::Handle<engine::Button> claimBtn;
  engine::Handle<engine::Text> coinValueText;
  engine::Handle<engine::Text> dayText;

  // Lock: neither the mark nor the button; Got: the mark; ToGet: the button.
  void UpdateInfo(const DailyClass& slot);
  // Claims through the panel the slot belongs to.
  void OnClaimBtnClick();

  static void Register(engine::TypeBuilder<DailySignUI>& t);
  std::string TypeName() const override { return "DailySignUI"; }
  void Awake() override;
};

}  // namespace Tarn
