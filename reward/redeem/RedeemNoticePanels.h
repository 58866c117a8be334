#pragma once
// Two notice panels kept once per currency: "not enough cash" and the cash-out rules. Each has
// a dimming overlay "Black", a body "Back", a title "Back/Title", a text "Back/Des" and one
// button that hides it ("Back/OkBtn" with "Back/OkBtn/OkText", respectively "Back/CloseBtn").
// Their texts carry the cash-out value (RdmSdkManager::PPCashOutValue) and are set when the
// panel is created.

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/PanelPop.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelComponents.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class RedeemNoticePanel : public ui::UIPanel, public ui::IUIPanelComponents {
 public:
  engine::Handle<engine::Button> HideBtnBtn;
  engine::Image* BlackImg() { return _blackImg.Get(*this); }
  engine::Image* BackImg() { return _backImg.Get(*this); }
  engine::Text* TitleText() { return _titleText.Get(*this); }
  engine::Text* DesText() { return _desText.Get(*this); }

  void Awake() override;
  void LShow() override;
  void LHide() override;
  void OnHideBtnClick() { Hide(); }

 protected:
  // The path of the panel's one button, and its texts.
  virtual const char* ButtonPath() const = 0;
  virtual void FillTexts() = 0;

 private:
  ui::ChildWidget<engine::Image> _blackImg{"Black"};
  ui::ChildWidget<engine::Image> _backImg{"Back"};
  ui::ChildWidget<engine::Text> _titleText{"Back/Title"};
  ui::ChildWidget<engine::Text> _desText{"Back/Des"};
  ui::PanelPop _pop;
};

class RedeemCashNotEnoughPanel : public RedeemNoticePanel {
 public:
  static void Register(engine::TypeBuilder<RedeemCashNotEnoughPanel>& t);
  std::string TypeName() const override { return "RedeemCashNotEnoughPanel"; }

 protected:
  const char* ButtonPath() const override { return "Back/OkBtn"; }
  void FillTexts() override;
};

class RedeemRulesPanel : public RedeemNoticePanel {
 public:
  static void Register(engine::TypeBuilder<RedeemRulesPanel>& t);
  std::string TypeName() const override { return "RedeemRulesPanel"; }

 protected:
  const char* ButtonPath() const override { return "Back/CloseBtn"; }
  void FillTexts() override;
};

}  // namespace reward
