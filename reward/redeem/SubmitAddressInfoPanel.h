#pragma once
// Asks for the postal address of a physical prize. Shown with no arguments, filled from the
// stored address; a valid submit stores the six texts as typed and hides with true, closing
// hides with nothing.

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelComponents.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class SubmitAddressInfoPanelComponents : public ui::UIPanel, public ui::IUIPanelComponents {
 public:
  engine::Handle<engine::Button> SubmitBtnBtn;
  engine::Handle<engine::Button> CloseBtnBtn;
  engine::Handle<engine::InputField> NameInputInput, PhoneNumberInputInput, EmailInputInput,
      AddressLine1InputInput, AddressLine2InputInput, CityInputInput;
  engine::Image* BackImg() { return _backImg.Get(*this); }
  engine::Image* BlackImg() { return _blackImg.Get(*this); }
  engine::Text* TitleText() { return _titleText.Get(*this); }
  engine::Text* DesText() { return _desText.Get(*this); }

  void Awake() override;

 private:
  ui::ChildWidget<engine::Image> _backImg{"Back"};
  ui::ChildWidget<engine::Image> _blackImg{"Black"};
  ui::ChildWidget<engine::Text> _titleText{"Back/Title"};
  ui::ChildWidget<engine::Text> _desText{"Back/Des"};
};

class SubmitAddressInfoPanel : public SubmitAddressInfoPanelComponents,
                               public ui::RegisteredPanel<SubmitAddressInfoPanel> {
 public:
  void Awake() override;
  void LShow() override;
  void BindButtonEvent() override;
  void OnSubmitBtnBtnClick();
  void OnCloseBtnBtnClick() { Hide(); }

  static void Register(engine::TypeBuilder<SubmitAddressInfoPanel>& t);
  std::string TypeName() const override { return "SubmitAddressInfoPanel"; }
};

}  // namespace reward
