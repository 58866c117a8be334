#pragma once
// The interstitial lead-in: a short "2", "1", "0" countdown over a dimmed screen before the ad
// service's interstitial request point (which shows nothing). Layout: "Black" (image) and
// "CountDown" (text). The countdown itself belongs to the ad service (OrvelNS::ShowInterPanel).

#include "engine/ui/Text.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelComponents.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class ShowInterPanel : public ui::UIPanel, public ui::IUIPanelComponents, public ui::RegisteredPanel<ShowInterPanel> {
 public:
  engine::Text* CountDownText() { return _countDownText.Get(*this); }
  void LShow() override;

  static void Register(engine::TypeBuilder<ShowInterPanel>& t);
  std::string TypeName() const override { return "ShowInterPanel"; }

 private:
  ui::ChildWidget<engine::Text> _countDownText{"CountDown"};
};

}  // namespace reward
