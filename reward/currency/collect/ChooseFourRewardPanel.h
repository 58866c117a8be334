#pragma once
// The choose-four panel: deals four decisions face up (one per slot of
// FlyRewardManager::dataList), counts down, flips the cards, shuffles the decisions between
// them and lets each rewarded video turn over one card and pay it.

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "reward/currency/collect/ChooseFourRewardBtnUI.h"
#include "sdk/rdm/CanShowResult.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelComponents.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class ChooseFourRewardPanelComponents : public ui::UIPanel, public ui::IUIPanelComponents {
 public:
  engine::Handle<engine::Button> CloseBtnBtn;
  engine::Image* BlackImg() { return _blackImg.Get(*this); }
  engine::Image* BackImg() { return _backImg.Get(*this); }
  engine::Text* CountDownText() { return _countDownText.Get(*this); }
  engine::Text* TitleText() { return _titleText.Get(*this); }
  engine::Text* DesText() { return _desText.Get(*this); }
  engine::Image* CloseBtnImg() { return _closeBtnImg.Get(*this); }

  void Awake() override;

 private:
  ui::ChildWidget<engine::Image> _blackImg{"Black"};
  ui::ChildWidget<engine::Image> _backImg{"Back"};
  ui::ChildWidget<engine::Text> _countDownText{"Back/CountDown"};
  ui::ChildWidget<engine::Text> _titleText{"Back/Title"};
  ui::ChildWidget<engine::Text> _desText{"Back/Des"};
  ui::ChildWidget<engine::Image> _closeBtnImg{"CloseBtn"};
};

class ChooseFourRewardPanel : public ChooseFourRewardPanelComponents,
                              public ui::RegisteredPanel<ChooseFourRewardPanel> {
 public:
  static constexpr int kSlots = 4;
  static constexpr float kCloseButtonDelay = 6.0f;

  std::vector<engine::Handle<ChooseFourRewardBtnUI>> btnUis;

  // Whether the registry's choose-four panel is showing (false when the scene has none).
  static bool IsShowing();

  void LShow() override;
  void BindButtonEvent() override;
  void OnCloseBtnBtnClick();
  void OnCardClick(int slot);
  const std::vector<RdmNS::CanShowResult>& Results() const { return _results; }

  static void Register(engine::TypeBuilder<ChooseFourRewardPanel>& t);
  std::string TypeName() const override { return "ChooseFourRewardPanel"; }

 private:
  engine::Routine Sequence();
  void CollectCard(int slot);

  std::vector<RdmNS::CanShowResult> _results;
  std::vector<engine::Vector2> _homePositions;
  engine::TweenPtr _fade, _scale, _closeScale;
};

}  // namespace reward
