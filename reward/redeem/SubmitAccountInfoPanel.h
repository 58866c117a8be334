/*
 * Splits the account form into two layers. The component base finds child widgets by path and
 * binds the buttons, while the panel on top holds the inputs, the style lists and the currency,
 * and decides what a click does. Control passes from the base to the panel through the virtual
 * BindButtonEvent, called at the end of the base's Awake.
 */
#pragma once
// Asks for the payout account and contact e-mail of a currency. Shown with (currency); hides
// with a RedeemAccount holding the two trimmed texts after a valid submit, or with nothing when
// closed. It stores nothing: the opener does.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "ui/CurrencyName.h"
#include "ui/PanelPop.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelComponents.h"

namespace engine {
// A declaration is enough here, as Register only takes a reference.
template <class T>
class TypeBuilder;
}

namespace reward {

class SubmitAccountInfoPanelComponents : public ui::UIPanel, public ui::IUIPanelComponents {
 public:
  // Both button handles are empty until Awake has bound them.
  engine::Handle<engine::Button> SubmitBtnBtn;
  engine::Handle<engine::Button> CloseBtnBtn;
  engine::Text* DesText() { return _desText.Get(*this); }
  engine::Text* AccountInputPlaceholderText() { return _accountPlaceholder.Get(*this); }
  engine::Text* EmailInputPlaceholderText() { return _emailPlaceholder.Get(*this); }
  engine::Text* SubmitBtnTextText() { return _submitBtnText.Get(*this); }
  engine::Image* BackImg() { return _backImg.Get(*this); }
  engine::Image* CloseBtnImg() { return _closeBtnImg.Get(*this); }
  engine::Image* TitleImageImg() { return _titleImageImg.Get(*this); }
  engine::Image* SubmitBtnImg() { return _submitBtnImg.Get(*this); }
  engine::Image* InputBackImg() { return _inputBackImg.Get(*this); }
  engine::Image* BlackImg() { return _blackImg.Get(*this); }

  void Awake() override;

 private:
  // The paths start at the panel's own object and must follow its child names; a renamed child is
  // no longer found.
  ui::ChildWidget<engine::Text> _desText{"Back/Des"};
  ui::ChildWidget<engine::Text> _accountPlaceholder{"Back/AccountInput/AccountInputPlaceholder"};
  ui::ChildWidget<engine::Text> _emailPlaceholder{"Back/EmailInput/EmailInputPlaceholder"};
  ui::ChildWidget<engine::Text> _submitBtnText{"Back/SubmitBtn/SubmitBtnText"};
  ui::ChildWidget<engine::Image> _backImg{"Back"};
  ui::ChildWidget<engine::Image> _closeBtnImg{"Back/CloseBtn"};
  ui::ChildWidget<engine::Image> _titleImageImg{"Back/TitleImage"};
  ui::ChildWidget<engine::Image> _submitBtnImg{"Back/SubmitBtn"};
  ui::ChildWidget<engine::Image> _inputBackImg{"Back/InputBack"};
  ui::ChildWidget<engine::Image> _blackImg{"Black"};
};

class SubmitAccountInfoPanel : public SubmitAccountInfoPanelComponents,
                               public ui::RegisteredPanel<SubmitAccountInfoPanel> {
 public:
  // The two inputs are registered fields, unlike the buttons, which Awake finds by path.
  engine::Handle<engine::InputField> accountInput;
  engine::Handle<engine::InputField> emailInput;
  // Entry 0 PayPal, 1 any other currency.
  std::vector<std::string> backSprites, closeBtnSprites, titleIconSprites, submitSprites, inputBackSprites,
      inputSprites;
  // Indexed like the sprite lists above.
  std::vector<engine::Color> desTextColors;

  void LShow() override;
  void LHide() override;
  void BindButtonEvent() override;
  // Besides being the click handler, this is registered as a method under its name, so a rename
  // has to cover Register too.
  void OnSubmitBtnBtnClick();
  void OnCloseBtnBtnClick() { Hide(); }

  // Tells which currency the form was last shown for.
  ui::CurrencyName Currency() const { return _currencyName; }

  static void Register(engine::TypeBuilder<SubmitAccountInfoPanel>& t);
  std::string TypeName() const override { return "SubmitAccountInfoPanel"; }

 private:
  // Opened in LShow and closed in LHide, which puts off the base class's hide until the close
  // callback.
  ui::PanelPop _pop;
  // Kept between showings: LShow replaces it only when the first argument is a CurrencyName.
  ui::CurrencyName _currencyName = ui::CurrencyName::PayPal;
};

}  // namespace reward
