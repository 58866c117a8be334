/*
 * Splits the multi-prize centre into a layout class, which ties widgets to child paths, and a
 * panel class, which fills them. The layout's Awake finds the buttons and then calls the panel's
 * BindButtonEvent, so the handles are set before clicks are bound. UpdateInfo takes the prizes
 * from PrizeCenterManager and spreads them over the rows and pop-ups. The rows it makes stay with
 * the panel from one refresh to the next.
 */
#pragma once
// The multi-prize centre (prize mode 1): one progress row per prize in list order, a set of
// puzzle-piece pop-ups showing prizes picked anew on every refresh, the lucky draw, the address
// button and the rules.
//
//   PrizeCenterPanel::ShowPanel();
//   PrizeCenterPanel::Panel().UpdateInfo();   // after pieces were paid

#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "reward/prize/PrizeProgressUI.h"
#include "reward/prize/PrizePuzzlePopUI.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelComponents.h"

namespace engine {
// Declared here because only Register's signature needs the name; the source file includes the
// full definition.
template <class T>
class TypeBuilder;
}

namespace reward {

class PrizeCenterPanelComponents : public ui::UIPanel, public ui::IUIPanelComponents {
 public:
  // Empty until Awake has run. They are handles, so a reader goes through Get() and must expect
  // null.
  engine::Handle<engine::Button> RulesBtnBtn, LuckyDrawEntryBtnBtn, BackBtnBtn, AddressInputButtonBtn;
  engine::Image* RulesBtnImg() { return _rulesBtnImg.Get(*this); }
  engine::Image* LuckyDrawEntryBtnImg() { return _luckyDrawEntryBtnImg.Get(*this); }
  engine::Image* BackBtnImg() { return _backBtnImg.Get(*this); }
  engine::Image* AddressInputButtonImg() { return _addressInputButtonImg.Get(*this); }
  // The parent under which UpdateInfo places the progress rows.
  engine::RectTransform* PrizeContentRect() { return _prizeContentRect.Get(*this); }
  engine::Image* BlackImg() { return _blackImg.Get(*this); }
  engine::RectTransform* TopContentRect() { return _topContentRect.Get(*this); }
  engine::Text* PrizeCenterLableText() { return _prizeCenterLableText.Get(*this); }
  engine::Image* PrizeCententImg() { return _prizeCententImg.Get(*this); }
  engine::Text* MyPrizeableLabelText() { return _myPrizeableLabelText.Get(*this); }
  engine::RectTransform* PrizeMaskRect() { return _prizeMaskRect.Get(*this); }
  engine::Text* AddressPlaceholderText() { return _addressPlaceholderText.Get(*this); }
  engine::Image* AddressPenIconImg() { return _addressPenIconImg.Get(*this); }
  engine::Image* AddressUnderLineImg() { return _addressUnderLineImg.Get(*this); }
  engine::Image* PuzzlePopContentImg() { return _puzzlePopContentImg.Get(*this); }
  engine::Text* PuzzlePopsLabelText() { return _puzzlePopsLabelText.Get(*this); }

  // A derived class that overrides this must call it, or the button handles stay empty and no
  // click is bound.
  void Awake() override;

 private:
  // The paths start at the panel's own object and name each child down to the widget. Spellings
  // such as PrizeCentent and PrizeCenterLable are part of the path, so changing one here without
  // renaming the child in the layout breaks the lookup.
  ui::ChildWidget<engine::Image> _rulesBtnImg{"TopContent/RulesBtn"};
  ui::ChildWidget<engine::Image> _luckyDrawEntryBtnImg{"TopContent/LuckyDrawEntryBtn"};
  ui::ChildWidget<engine::Image> _backBtnImg{"TopContent/BackBtn"};
  ui::ChildWidget<engine::Image> _addressInputButtonImg{"AddressInputButton"};
  ui::ChildWidget<engine::RectTransform> _prizeContentRect{"PrizeCentent/PrizeMask/PrizeContent"};
  ui::ChildWidget<engine::Image> _blackImg{"Black"};
  ui::ChildWidget<engine::RectTransform> _topContentRect{"TopContent"};
  ui::ChildWidget<engine::Text> _prizeCenterLableText{"TopContent/PrizeCenterLable"};
  ui::ChildWidget<engine::Image> _prizeCententImg{"PrizeCentent"};
  ui::ChildWidget<engine::Text> _myPrizeableLabelText{"PrizeCentent/MyPrizeableLabel"};
  ui::ChildWidget<engine::RectTransform> _prizeMaskRect{"PrizeCentent/PrizeMask"};
  ui::ChildWidget<engine::Text> _addressPlaceholderText{"AddressInputButton/AddressPlaceholder"};
  ui::ChildWidget<engine::Image> _addressPenIconImg{"AddressInputButton/AddressPenIcon"};
  ui::ChildWidget<engine::Image> _addressUnderLineImg{"AddressInputButton/AddressUnderLine"};
  ui::ChildWidget<engine::Image> _puzzlePopContentImg{"PuzzlePopContent"};
  ui::ChildWidget<engine::Text> _puzzlePopsLabelText{"PuzzlePopContent/PuzzlePopsLabel"};
};

class PrizeCenterPanel : public PrizeCenterPanelComponents, public ui::RegisteredPanel<PrizeCenterPanel> {
 public:
  // Scene data: the row template and the pop-ups placed in the layout.
  engine::Handle<engine::GameObject> prizeProgressTemplate;
  // The size of this list sets how many prizes are picked on each refresh. Null entries are
  // allowed and skipped, though they still count towards that number.
  std::vector<engine::Handle<PrizePuzzlePopUI>> prizePuzzlePopUis;

  // Refreshes after the base show, so each opening reads the current balances and picks the
  // pop-ups' prizes anew.
  void LShow() override;
  // Runs from inside the base Awake, so it can rely on the button handles but not on anything a
  // derived Awake would set up afterwards.
  void BindButtonEvent() override;
  // Refreshes (or creates) one row per prize and gives the pop-ups freshly picked prizes.
  void UpdateInfo();

  void OnRulesBtnBtnClick() {}
  void OnLuckyDrawEntryBtnBtnClick();
  void OnBackBtnBtnClick() { Hide(); }
  void OnAddressInputBtnClick();

  // Entry i is the row of prize i as of the last UpdateInfo; the list is empty before the first
  // one.
  const std::vector<engine::Handle<PrizeProgressUI>>& PrizeProgressUis() const { return prizeProgressUis; }

  // Registers the two scene fields but not prizeProgressUis, which is built at run time.
  static void Register(engine::TypeBuilder<PrizeCenterPanel>& t);
  std::string TypeName() const override { return "PrizeCenterPanel"; }

 private:
  // Kept so that a refresh finds the rows made earlier: with 3 prizes, a second UpdateInfo updates
  // the same three rows and adds none. The order must stay that of the prize list, since rows are
  // matched by index alone.
  std::vector<engine::Handle<PrizeProgressUI>> prizeProgressUis;
};

}  // namespace reward
