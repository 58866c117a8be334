#pragma once
// The gift detail (prize mode 3): the single prize with the redeem conditions of its currency's
// first configured item, one GiftDetailConditionUI row each. Redeem is on exactly when every
// condition is achieved and the single prize is not redeemed; the balance plays no part.

#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "reward/prize/GiftDetailConditionUI.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelComponents.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class GiftDetailPanelComponents : public ui::UIPanel, public ui::IUIPanelComponents {
 public:
  engine::Handle<engine::Button> CloseBtnBtn, RedeemBtnBtn;
  engine::Image* CloseBtnImg() { return _closeBtnImg.Get(*this); }
  engine::Image* RedeemBtnImg() { return _redeemBtnImg.Get(*this); }
  engine::Text* RedeemBtnTextText() { return _redeemBtnTextText.Get(*this); }
  engine::RectTransform* ConditionsRect() { return _conditionsRect.Get(*this); }
  engine::Image* BackImg() { return _backImg.Get(*this); }
  engine::Image* BlackImg() { return _blackImg.Get(*this); }
  engine::Text* TitleText() { return _titleText.Get(*this); }
  engine::Image* PreviewImageImg() { return _previewImageImg.Get(*this); }
  engine::Text* DateText() { return _dateText.Get(*this); }

  void Awake() override;

 private:
  ui::ChildWidget<engine::Image> _closeBtnImg{"Back/CloseBtn"};
  ui::ChildWidget<engine::Image> _redeemBtnImg{"Back/RedeemBtn"};
  ui::ChildWidget<engine::Text> _redeemBtnTextText{"Back/RedeemBtn/RedeemBtnText"};
  ui::ChildWidget<engine::RectTransform> _conditionsRect{"Back/Conditions"};
  ui::ChildWidget<engine::Image> _backImg{"Back"};
  ui::ChildWidget<engine::Image> _blackImg{"Black"};
  ui::ChildWidget<engine::Text> _titleText{"Back/Title"};
  ui::ChildWidget<engine::Image> _previewImageImg{"Back/PreviewImage"};
  ui::ChildWidget<engine::Text> _dateText{"Back/Date"};
};

class GiftDetailPanel : public GiftDetailPanelComponents, public ui::RegisteredPanel<GiftDetailPanel> {
 public:
  // Scene data: the condition row template.
  engine::Handle<engine::GameObject> conditionTemplate;

  void Awake() override;
  void LShow() override;
  void BindButtonEvent() override;
  void OnCloseBtnBtnClick() { Hide(); }
  void OnRedeemBtnClick();

  bool AllAchieved() const { return _allAchieved; }
  const std::vector<engine::Handle<GiftDetailConditionUI>>& ConditionUis() const { return _conditionUis; }

  static void Register(engine::TypeBuilder<GiftDetailPanel>& t);
  std::string TypeName() const override { return "GiftDetailPanel"; }

 private:
  void UpdateRedeemButton();

  std::vector<engine::Handle<GiftDetailConditionUI>> _conditionUis;
  bool _rowsMade = false;
  bool _allAchieved = false;
};

}  // namespace reward
