#pragma once
// Covers the screen with a turning spinner while a redeem request is on its way; shown and
// hidden by the request's owner. No buttons.

#include "engine/ui/Image.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelComponents.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class WaitingPanelComponents : public ui::UIPanel, public ui::IUIPanelComponents {
 public:
  engine::Image* SpinImg() { return _spinImg.Get(*this); }
  engine::Image* BlackImg() { return _blackImg.Get(*this); }

 private:
  ui::ChildWidget<engine::Image> _spinImg{"Spin"};
  ui::ChildWidget<engine::Image> _blackImg{"Black"};
};

class WaitingPanel : public WaitingPanelComponents, public ui::RegisteredPanel<WaitingPanel> {
 public:
  static constexpr float kDegreesPerSecond = 200.0f;

  static void Register(engine::TypeBuilder<WaitingPanel>& t);
  std::string TypeName() const override { return "WaitingPanel"; }

 private:
  void Update() override;
};

// Shows or hides the waiting panel around a request; a scene without one (a test host, a headless
// run) simply goes without the spinner.
void ShowWaiting(bool shown);

}  // namespace reward
