/*
 * Splits the panel into a component layer, which finds the widgets, and a panel class on top,
 * which holds the state and the behaviour. LShow sets the item, index and card record, and the
 * click and answer handlers work on those until the next show.
 */
#pragma once
// The conditions of one redeem card on the Task path (one copy per currency): the cash
// condition and the card's sub-tasks, and the redeem button that asks for the account and
// submits the request. Shown with (RdmItem, item index).

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/rdm/RdmConfig.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelComponents.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

// The header holds only pointers to the record, so a forward declaration is enough.
struct RdmRedeemCardConfig;

class RedeemCardDetailPanelComponents : public ui::UIPanel, public ui::IUIPanelComponents {
 public:
  // Filled by Awake; BindButtonEvent reads the handles after that.
  engine::Handle<engine::Button> CloseBtnBtn;
  engine::Handle<engine::Button> RedeemBtnBtn;
  engine::Handle<engine::Button> RedeemCardBtn;
  // The accessors look their widget up through a ChildWidget and can return null, so callers test
  // the pointer or pass it to a helper such as SetText.
  engine::Text* RedeemCardValueText() { return _valueText.Get(*this); }
  engine::RectTransform* TaskLayoutRect() { return _taskLayout.Get(*this); }
  engine::Text* PanelDetailText() { return _detailText.Get(*this); }
  engine::Text* RedeemBtnTextText() { return _redeemBtnText.Get(*this); }
  engine::Image* BlackImg() { return _blackImg.Get(*this); }
  engine::Image* BackImg() { return _backImg.Get(*this); }
  engine::Text* TittleText() { return _titleText.Get(*this); }

  void Awake() override;

 private:
  // Paths start at the panel's own object and must match the names in the scene, including the
  // spelling "Tittle".
  ui::ChildWidget<engine::Text> _valueText{"Back/CardLayout/RedeemCard/RedeemCardValue"};
  ui::ChildWidget<engine::RectTransform> _taskLayout{"Back/TaskLayout"};
  ui::ChildWidget<engine::Text> _detailText{"Back/BottomLayout/RedeemBtn/PanelDetail"};
  ui::ChildWidget<engine::Text> _redeemBtnText{"Back/BottomLayout/RedeemBtn/RedeemBtnText"};
  ui::ChildWidget<engine::Image> _blackImg{"Black"};
  ui::ChildWidget<engine::Image> _backImg{"Back"};
  ui::ChildWidget<engine::Text> _titleText{"Back/TopLayout/Tittle"};
};

class RedeemCardDetailPanel : public RedeemCardDetailPanelComponents {
 public:
  // Object cloned for each condition row; it needs a CardSubTaskProgressUI.
  engine::Handle<engine::GameObject> rowTemplate;

  void LShow() override;
  void BindButtonEvent() override;
  void OnCloseBtnBtnClick() { Hide(); }
  void OnRedeemBtnBtnClick();
  void UpdateRedeemInfo();
  void Success(const std::string& answer, int32_t timestamp);
  void Fail(int64_t code, const std::string& message);

  // Null before the first show, or when no record matches the currency and index.
  const RdmRedeemCardConfig* CardConfig() const { return _cardConfig; }
  int RowCount() const;

  static void Register(engine::TypeBuilder<RedeemCardDetailPanel>& t);
  std::string TypeName() const override { return "RedeemCardDetailPanel"; }

 private:
  void Update() override;

  RdmNS::RdmItem _rdmItem;
  int _index = 0;
  const RdmRedeemCardConfig* _cardConfig = nullptr;
  // Kept so that the next show can stop an animation that is still running.
  engine::TweenPtr _scale;
  // True from sending a request until Success or Fail; blocks another tap meanwhile.
  bool _submitting = false;
  // Updates left until the extra button refresh; 0 or less means none is due.
  int _relayoutIn = -1;
};

}  // namespace reward
