#pragma once
// Reports the outcome of a redeem step: a validation error, a submitted request with its ID,
// or a failure. Shown with (currency, SubmitResultType) or, for SubmitSuccess, (currency,
// SubmitSuccess, request ID as text of digits). Opens on top of the account or address panel,
// which stays open behind it.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "reward/redeem/SubmitResultType.h"
#include "ui/PanelPop.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelComponents.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class SubmitResultPanelComponents : public ui::UIPanel, public ui::IUIPanelComponents {
 public:
  engine::Handle<engine::Button> OkBtnBtn;
  engine::Image* BackImg() { return _backImg.Get(*this); }
  engine::Image* IconImg() { return _iconImg.Get(*this); }
  engine::Image* OkBtnImg() { return _okBtnImg.Get(*this); }
  engine::Text* ResultText() { return _resultText.Get(*this); }
  engine::Text* IdText() { return _idText.Get(*this); }
  engine::Text* TitleText() { return _titleText.Get(*this); }
  engine::Image* BlackImg() { return _blackImg.Get(*this); }
  engine::Text* OkBtnTextText() { return _okBtnTextText.Get(*this); }

  void Awake() override;

 private:
  ui::ChildWidget<engine::Image> _backImg{"Back"};
  ui::ChildWidget<engine::Image> _iconImg{"Back/Icon"};
  ui::ChildWidget<engine::Image> _okBtnImg{"Back/OkBtn"};
  ui::ChildWidget<engine::Text> _resultText{"Back/Result"};
  ui::ChildWidget<engine::Text> _idText{"Back/Id"};
  ui::ChildWidget<engine::Text> _titleText{"Back/Title"};
  ui::ChildWidget<engine::Image> _blackImg{"Black"};
  ui::ChildWidget<engine::Text> _okBtnTextText{"Back/OkBtn/OkBtnText"};
};

class SubmitResultPanel : public SubmitResultPanelComponents, public ui::RegisteredPanel<SubmitResultPanel> {
 public:
  // Entry 0 PayPal, 1 Amazon, 2 iPhone12.
  std::vector<std::string> iconSprites, backSprites, okSprites;
  std::vector<engine::Color> desTextColor, idTextColor;

  void LShow() override;
  void LHide() override;
  void BindButtonEvent() override;
  void OnOkBtnBtnClick() { Hide(); }

  SubmitResultType ShownType() const { return _type; }

  static void Register(engine::TypeBuilder<SubmitResultPanel>& t);
  std::string TypeName() const override { return "SubmitResultPanel"; }

 private:
  ui::PanelPop _pop;
  SubmitResultType _type = SubmitResultType::SubmitFailed;
};

}  // namespace reward
