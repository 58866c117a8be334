#pragma once
// The flying reward item: crosses the screen along the children of "FlyPath" (positions taken
// when the panel is created) in 11 s; a tap opens the choose-four panel.
//
// It sits under every panel (the scene places it beside the HUD) and holds still, untappable,
// while a modal panel is open: any active panel of the canvas with an active "Black" backdrop.

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelComponents.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class RdmFlyPanelComponents : public ui::UIPanel, public ui::IUIPanelComponents {
 public:
  engine::Handle<engine::Button> FlyItemBtn;
  engine::Image* FlyItemImg() { return _flyItemImg.Get(*this); }
  engine::Image* Wing1Img() { return _wing1Img.Get(*this); }
  engine::Image* Wing2Img() { return _wing2Img.Get(*this); }
  engine::Image* PPIconImg() { return _ppIconImg.Get(*this); }
  engine::RectTransform* FlyPathRect() { return _flyPathRect.Get(*this); }

  void Awake() override;

 private:
  ui::ChildWidget<engine::Image> _flyItemImg{"FlyItem"};
  ui::ChildWidget<engine::Image> _wing1Img{"FlyItem/Wing1"};
  ui::ChildWidget<engine::Image> _wing2Img{"FlyItem/Wing2"};
  ui::ChildWidget<engine::Image> _ppIconImg{"FlyItem/PPIcon"};
  ui::ChildWidget<engine::RectTransform> _flyPathRect{"FlyPath"};
};

class RdmFlyPanel : public RdmFlyPanelComponents, public ui::RegisteredPanel<RdmFlyPanel> {
 public:
  static constexpr float kFlightSeconds = 11.0f;

  void Awake() override;
  void LShow() override;
  void BindButtonEvent() override;
  void OnFlyItemBtnClick();
  void HideItem();
  const std::vector<engine::Vector3>& FlyPath() const { return _flyPath; }
  bool IsHeld() const { return _held; }
  // Whether a modal panel (an active object with an active "Black" child) is open beside it.
  bool ModalPanelOpen() const;

  static void Register(engine::TypeBuilder<RdmFlyPanel>& t);
  std::string TypeName() const override { return "RdmFlyPanel"; }

 private:
  void StopFlight();
  void Update() override;

  std::vector<engine::Vector3> _flyPath;
  engine::TweenPtr _doPathTween;
  engine::TweenPtr _itemScale;
  bool _held = false;
  bool _leaving = false;  // shrinking away after a tap or the end of its flight
};

}  // namespace reward
