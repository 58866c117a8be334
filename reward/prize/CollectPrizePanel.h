#pragma once
// Shows the puzzle pieces of a prize just won (a claim or a lucky draw): the prize and its
// piece, "<prize> Puzzle * <amount>", and the progress towards the prize. Shown with
// (PrizeConfig, CanShowResult); arguments of another kind are read as none.
//
//   CollectPrizePanel::ShowPanel({prize, decision}).OnPanelHide([](const std::any&) { ... });
//
// The opener adds the pieces to the balance after showing it, so the panel opens on the old
// balance; Get animates the bar to the new one over 0.3 s, turns Get off and hides the panel
// 0.4 s later (on the panel's own object). The panel pays nothing itself.

#include <optional>

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "reward/prize/PrizeConfig.h"
#include "sdk/rdm/CanShowResult.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelComponents.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class CollectPrizePanelComponents : public ui::UIPanel, public ui::IUIPanelComponents {
 public:
  engine::Handle<engine::Button> GetBtnBtn;
  engine::Image* GetBtnImg() { return _getBtnImg.Get(*this); }
  engine::Text* TextText() { return _textText.Get(*this); }
  engine::Image* PrizeIconImg() { return _prizeIconImg.Get(*this); }
  engine::Image* PuzzleIconImg() { return _puzzleIconImg.Get(*this); }
  engine::Text* PrizeDesTextText() { return _prizeDesTextText.Get(*this); }
  engine::Image* ProgressBackImg() { return _progressBackImg.Get(*this); }
  engine::Image* ProgressFillImg() { return _progressFillImg.Get(*this); }
  engine::Text* ProgressTextText() { return _progressTextText.Get(*this); }
  engine::Text* ProgressDetailText() { return _progressDetailText.Get(*this); }
  engine::Image* BlackImg() { return _blackImg.Get(*this); }
  engine::Text* TitleText() { return _titleText.Get(*this); }
  engine::Image* LightImg() { return _lightImg.Get(*this); }

  void Awake() override;

 private:
  ui::ChildWidget<engine::Image> _getBtnImg{"GetBtn"};
  ui::ChildWidget<engine::Text> _textText{"GetBtn/Text"};
  ui::ChildWidget<engine::Image> _prizeIconImg{"PrizeIcon"};
  ui::ChildWidget<engine::Image> _puzzleIconImg{"PrizeIcon/PuzzleIcon"};
  ui::ChildWidget<engine::Text> _prizeDesTextText{"PrizeDesText"};
  ui::ChildWidget<engine::Image> _progressBackImg{"ProgressBack"};
  ui::ChildWidget<engine::Image> _progressFillImg{"ProgressBack/ProgressFill"};
  ui::ChildWidget<engine::Text> _progressTextText{"ProgressBack/ProgressText"};
  ui::ChildWidget<engine::Text> _progressDetailText{"ProgressBack/ProgressDetail"};
  ui::ChildWidget<engine::Image> _blackImg{"Black"};
  ui::ChildWidget<engine::Text> _titleText{"Title"};
  ui::ChildWidget<engine::Image> _lightImg{"Light"};
};

class CollectPrizePanel : public CollectPrizePanelComponents, public ui::RegisteredPanel<CollectPrizePanel> {
 public:
  static constexpr float kFillSeconds = 0.3f;
  static constexpr float kHideDelaySeconds = 0.4f;
  static constexpr float kLightDegreesPerSecond = 30.0f;

  void LShow() override;
  void BindButtonEvent() override;
  // Fills the widgets from the prize and the decision; the bar moves over 0.3 s when `tween`.
  void UpdateInfo(bool tween);
  void OnGetBtnBtnClick();

  const std::optional<PrizeConfig>& Prize() const { return _prizeConfig; }
  const RdmNS::CanShowResult& Result() const { return _result; }

  static void Register(engine::TypeBuilder<CollectPrizePanel>& t);
  std::string TypeName() const override { return "CollectPrizePanel"; }

 private:
  void Update() override;
  engine::Routine HideLater();

  std::optional<PrizeConfig> _prizeConfig;
  RdmNS::CanShowResult _result;
  engine::TweenPtr _fill;
};

}  // namespace reward
