/*
 * Splits the panel into a base that finds its widgets and a derived class that holds the offer and
 * acts on it. The base looks the buttons up once in Awake and then calls BindButtonEvent, which
 * the derived class overrides to attach its handlers. The remaining widgets are reached through
 * accessors by child path. Each LShow with fitting arguments replaces the stored event and
 * decision, and the click handlers work on those stored values.
 */
#pragma once
// The collect-reward panel: offers an amount the reward-rules SDK granted for a game event and
// collects it directly, after a rewarded video, or doubled after one, as the decision's pick
// condition says. One copy per currency (RdmReUsePanelMark); the reward bridge shows it with
// the arguments (RdmEventName, RdmNS::CanShowResult).

#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/currency/RdmEventName.h"
#include "sdk/rdm/CanShowResult.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelComponents.h"

namespace engine {
// Declared only, as Register takes the builder by reference and needs no definition here.
template <class T>
class TypeBuilder;
}

namespace reward {

// Knows where the widgets are but nothing about offers or payment, so a changed layout is dealt
// with here and a changed rule in the derived class.
class RdmCollectRewardPanelComponents : public ui::UIPanel, public ui::IUIPanelComponents {
 public:
  // Filled by Awake and empty until then. A handle may also stay empty if the button is missing,
  // so code using it checks first.
  engine::Handle<engine::Button> VideoCollectBtnBtn;
  engine::Handle<engine::Button> NormalCollectBtnBtn;
  engine::Handle<engine::Button> ClaimX2BtnBtn;
  engine::Handle<engine::Button> CloseBtnBtn;

  // These accessors can return null when the child is missing; callers test the pointer before
  // use.
  engine::Image* BlackImg() { return _blackImg.Get(*this); }
  engine::Image* BackImg() { return _backImg.Get(*this); }
  engine::Image* LightImg() { return _lightImg.Get(*this); }
  engine::Text* TitleText() { return _titleText.Get(*this); }
  engine::Text* PayPalPointNumberText() { return _payPalPointNumberText.Get(*this); }
  engine::Text* UsdTextText() { return _usdTextText.Get(*this); }
  engine::Image* PalPalIconImg() { return _palPalIconImg.Get(*this); }
  engine::Image* TopBarImg() { return _topBarImg.Get(*this); }
  engine::Image* DesImgImg() { return _desImgImg.Get(*this); }
  engine::RectTransform* ParticleRect() { return _particleRect.Get(*this); }
  engine::RectTransform* SparksRect() { return _sparksRect.Get(*this); }
  engine::Image* VideoCollectBtnImg() { return _videoCollectBtnImg.Get(*this); }
  engine::Text* VideoCollectBtnTextText() { return _videoCollectBtnTextText.Get(*this); }
  engine::Image* VideoIconImg() { return _videoIconImg.Get(*this); }
  engine::Image* NormalCollectBtnImg() { return _normalCollectBtnImg.Get(*this); }
  engine::Text* NormalCollectBtnTextText() { return _normalCollectBtnTextText.Get(*this); }
  engine::Image* ClaimX2BtnImg() { return _claimX2BtnImg.Get(*this); }
  engine::Text* ClaimX2BtnTextText() { return _claimX2BtnTextText.Get(*this); }
  engine::Image* ClaimX2BtnVideoIconImg() { return _claimX2BtnVideoIconImg.Get(*this); }
  engine::Image* CloseBtnImg() { return _closeBtnImg.Get(*this); }

  void Awake() override;

 private:
  // Paths start below the panel's own object and must match the object names in the scene:
  // renaming Back, for example, breaks every entry but Black.
  ui::ChildWidget<engine::Image> _blackImg{"Black"};
  ui::ChildWidget<engine::Image> _backImg{"Back"};
  ui::ChildWidget<engine::Image> _lightImg{"Back/Light"};
  ui::ChildWidget<engine::Text> _titleText{"Back/TopBar/Title"};
  ui::ChildWidget<engine::Text> _payPalPointNumberText{"Back/PalPalIcon/PayPalPointNumber"};
  ui::ChildWidget<engine::Text> _usdTextText{"Back/PalPalIcon/PayPalPointNumber/UsdText"};
  ui::ChildWidget<engine::Image> _palPalIconImg{"Back/PalPalIcon"};
  ui::ChildWidget<engine::Image> _topBarImg{"Back/TopBar"};
  ui::ChildWidget<engine::Image> _desImgImg{"Back/DesImg"};
  ui::ChildWidget<engine::RectTransform> _particleRect{"Back/DesImg/Particle"};
  ui::ChildWidget<engine::RectTransform> _sparksRect{"Back/DesImg/Particle/Sparks"};
  ui::ChildWidget<engine::Image> _videoCollectBtnImg{"Back/VideoCollectBtn"};
  ui::ChildWidget<engine::Text> _videoCollectBtnTextText{"Back/VideoCollectBtn/VideoCollectBtnText"};
  ui::ChildWidget<engine::Image> _videoIconImg{"Back/VideoCollectBtn/VideoIcon"};
  ui::ChildWidget<engine::Image> _normalCollectBtnImg{"Back/NormalCollectBtn"};
  ui::ChildWidget<engine::Text> _normalCollectBtnTextText{"Back/NormalCollectBtn/NormalCollectBtnText"};
  ui::ChildWidget<engine::Image> _claimX2BtnImg{"Back/ClaimX2Btn"};
  ui::ChildWidget<engine::Text> _claimX2BtnTextText{"Back/ClaimX2Btn/ClaimX2BtnText"};
  ui::ChildWidget<engine::Image> _claimX2BtnVideoIconImg{"Back/ClaimX2Btn/ClaimX2BtnVideoIcon"};
  ui::ChildWidget<engine::Image> _closeBtnImg{"Back/CloseBtn"};
};

// The second base gives the class its place in the panel registry, which finds and shows panels by
// type.
class RdmCollectRewardPanel : public RdmCollectRewardPanelComponents,
                              public ui::RegisteredPanel<RdmCollectRewardPanel> {
 public:
  void Awake() override;
  void LShow() override;
  void LHide() override;
  // Runs inside the base class's Awake, before _currencyConfig is set, so it may attach listeners
  // but must not read the currency.
  void BindButtonEvent() override;

  void UpdateTitleText(RdmEventName eventName);
  void OnVideoCollectBtnBtnClick();
  void OnNormalCollectBtnBtnClick();
  void OnClaimX2BtnBtnClick();
  // Shared end of the three ways to collect. It does nothing unless the panel is showing.
  void CollectPoint();
  void OnCloseBtnBtnClick();

  const CurrencyConfig& Config() const { return _currencyConfig; }
  // Refers to the live decision: after a successful double claim its value is already the doubled
  // one.
  const RdmNS::CanShowResult& Offer() const { return _rdmResult; }
  RdmEventName EventName() const { return _eventName; }

  static void Register(engine::TypeBuilder<RdmCollectRewardPanel>& t);
  std::string TypeName() const override { return "RdmCollectRewardPanel"; }

 private:
  void Update() override;
  void SetCollectButtonsInteractable(bool interactable);
  void StopTransition();

  // Chosen once in Awake from the panel's mark and kept across shows, unlike the event and the
  // decision.
  CurrencyConfig _currencyConfig;
  RdmNS::CanShowResult _rdmResult;
  // With this default, a panel shown without arguments closes without the lead-in.
  RdmEventName _eventName = RdmEventName::FreePP;
  // The fade and the body scale serve opening and closing alike; _closeScale is used only when
  // opening.
  engine::TweenPtr _fade;
  engine::TweenPtr _scale;
  engine::TweenPtr _closeScale;
};

}  // namespace reward
