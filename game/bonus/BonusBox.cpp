/*
 * Lets one box open per showing and acts on what it holds. A tap reaches onClick through the
 * button listener set in Start, is checked against the box's own flag and the shared
 * Data::IsBoxClick, then goes to Pay, which either hands a cash event to the reward panel or asks
 * the level to show its next button. OnEnable and OnDisable put the box back into its starting
 * state around each showing.
 */
#include "game/bonus/BonusBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "game/bonus/BounsLevel.h"
#include "game/shell/Data.h"
#include "game/shell/controller/RdmSdkManager.h"

namespace game {

void BonusBox::Register(engine::TypeBuilder<BonusBox>& t) {
  t.Field("currentBox", &BonusBox::currentBox)
      .Field("bonusLevel", &BonusBox::bonusLevel)
      .Method("onClick", &BonusBox::onClick);
}

// The reference set in the scene wins over the search up the parents. The result may be null, so
// each caller tests it.
BounsLevel* BonusBox::Level() {
  if (BounsLevel* level = bonusLevel.Get()) return level;
  return GetGameObject().GetComponentInParent<BounsLevel>(true);
}

// Subscribes once, and only if the object has a button. The listener holds a handle, not `this`,
// so a tap after the box is destroyed does nothing.
void BonusBox::Start() {
  if (_subscribed) return;
  if (engine::Button* button = GetGameObject().GetComponent<engine::Button>()) {
    _subscribed = true;
    engine::Handle<BonusBox> self(this);
    button->onClick.AddListener([self] {
      if (BonusBox* box = self.Get()) box->onClick();
    });
  }
}

void BonusBox::OnEnable() { _isThisClicked = false; }

void BonusBox::OnDisable() {
  BounsLevel* level = Level();
  if (level) level->showNextBtn(false);
  if (currentBox == BoxType::IM) GetTransform().SetLocalScale({1, 1, 1});
}

void BonusBox::onClick() {
  // A tap during the shuffle returns before the flag is set, so it doesn't use up the box.
  if (_isThisClicked || !Data::IsBoxClick) return;
  _isThisClicked = true;
  engine::GameObject& self = GetGameObject();
  if (self.ChildCount() > 0) self.Child(self.ChildCount() - 1)->SetActive(false);
  Pay();
}

void BonusBox::Pay() {
  struct Cash {
    ui::CurrencyName currency;
    RdmEventName event;
  };
  auto cash = [&]() -> std::optional<Cash> {
    switch (currentBox) {
      case BoxType::PP1: return Cash{ui::CurrencyName::PayPal, RdmEventName::BoxPP1};
      case BoxType::PP2: return Cash{ui::CurrencyName::PayPal, RdmEventName::BoxPP2};
      case BoxType::PP3: return Cash{ui::CurrencyName::PayPal, RdmEventName::BoxPP3};
      case BoxType::PP4: return Cash{ui::CurrencyName::PayPal, RdmEventName::BoxPP4};
      case BoxType::PP5: return Cash{ui::CurrencyName::PayPal, RdmEventName::BoxPP5};
      case BoxType::PP6: return Cash{ui::CurrencyName::PayPal, RdmEventName::BoxPP6};
      case BoxType::AM1: return Cash{ui::CurrencyName::Amazon, RdmEventName::BoxAM1};
      case BoxType::AM2: return Cash{ui::CurrencyName::Amazon, RdmEventName::BoxAM2};
      default: return std::nullopt;
    }
  }();
  if (cash) {
    // Closed mode or an event that pays nothing: the box is simply open.
    RdmSdkManager::TryToShowRewardPanel(cash->currency, cash->event, nullptr);
    return;
  }
  if (currentBox == BoxType::IM) {
    if (BounsLevel* level = Level())
      level->showNextBtn(true);
    else
      engine::Log::Error("BonusBox " + GetGameObject().Path() + ": no BounsLevel above it to show the next button");
  }
}

}  // namespace game
