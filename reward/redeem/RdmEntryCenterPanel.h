#pragma once
// The strip of reward entry buttons on the main screen (cash card, gift card, prize centre,
// task centre). Shown by the reward bridge when the reward mode opens; never while it is
// closed. The two card buttons carry RdmWalletEntryBtn and balance labels in the layout.
//
// The prize centre and the task centre are reached through the hooks below, which their
// folders set; an entry whose centre is not in this build stays hidden.

#include <functional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelComponents.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class RdmEntryCenterPanelComponents : public ui::UIPanel, public ui::IUIPanelComponents {
 public:
  engine::Handle<engine::Button> PayPalCardEntryBtnBtn, AmazonCardEntryBtnBtn, PrizeEntryBtnBtn,
      TaskEntryBtnBtn;
  engine::Text* PayPalBalanceText() { return _payPalBalance.Get(*this); }
  engine::Text* AmazonBalanceText() { return _amazonBalance.Get(*this); }
  engine::Text* PrizePuzzleCountText() { return _puzzleCount.Get(*this); }
  engine::Image* PrizeEntryBadgeImg() { return _prizeBadge.Get(*this); }
  engine::Image* PuzzleIconImg() { return _puzzleIcon.Get(*this); }
  engine::Image* TaskEntryBadgeImg() { return _taskBadge.Get(*this); }
  engine::Text* TaskEntryBtnTextText() { return _taskText.Get(*this); }

  void Awake() override;

 private:
  ui::ChildWidget<engine::Text> _payPalBalance{"PayPalCardEntryBtn/PayPalBalance"};
  ui::ChildWidget<engine::Text> _amazonBalance{"AmazonCardEntryBtn/AmazonBalance"};
  ui::ChildWidget<engine::Text> _puzzleCount{"PrizeEntryBtn/PrizePuzzleCount"};
  ui::ChildWidget<engine::Image> _prizeBadge{"PrizeEntryBtn/PrizeEntryBadge"};
  ui::ChildWidget<engine::Image> _puzzleIcon{"PrizeEntryBtn/PrizePuzzleCount/PuzzleIcon"};
  ui::ChildWidget<engine::Image> _taskBadge{"TaskEntryBtn/TaskEntryBadge"};
  ui::ChildWidget<engine::Text> _taskText{"TaskEntryBtn/TaskEntryBtnText"};
};

class RdmEntryCenterPanel : public RdmEntryCenterPanelComponents,
                            public ui::RegisteredPanel<RdmEntryCenterPanel> {
 public:
  static constexpr const char* SinglePrizeRedeemStatePrefKey = "SinglePrizeRedeemStatePrefKey";

  struct Hooks {
    // The prize centre's mode (1, 2 or 3); unset: no prize centre in this build.
    std::function<int()> prizeMode;
    // Shows the prize centre panel of a mode with no arguments.
    std::function<void(int)> showPrizeCentre;
    // Shows the task centre panel with no arguments.
    std::function<void()> showTaskCentre;
    // Whether a badge is due (a task or a prize to claim).
    std::function<bool()> taskBadge;
    std::function<bool()> prizeBadge;
  };
  static Hooks& GetHooks();

  std::vector<engine::Handle<engine::RectTransform>> entryButtons;
  engine::Handle<engine::RectTransform> entryBtn;

  void Awake() override;
  void Start() override;
  void LShow() override;
  void BindButtonEvent() override;
  void OnPrizeEntryBtnBtnClick();
  void OnTaskEntryBtnBtnClick();

  static void Register(engine::TypeBuilder<RdmEntryCenterPanel>& t);
  std::string TypeName() const override { return "RdmEntryCenterPanel"; }

 private:
  void Update() override;
  void Refresh();
};

}  // namespace reward
