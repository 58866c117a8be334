#pragma once
// The sign-in calendar: seven day slots of the week and a sign-in button. Opened by the
// DailyManager when today has something to claim; the claim closes it.

#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "reward/daily/DailyManager.h"
#include "reward/daily/DailySignUI.h"
#include "ui/PanelPop.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Tarn {

class DailyRewardPanel : public ui::UIPanel, public ui::RegisteredPanel<DailyRewardPanel> {
 public:
  engine::Handle<engine::Image> blackImage;
  engine::Handle<engine::Image> backImage;
  engine::Handle<engine::Button> signInBtn;
  std::vector<engine::Handle<DailySignUI>> dailySignUis;  // the seven slots, in order

  using UIPanel::Show;
  void Show(DailyManager& manager);
  void UpdateInfo();
  void OnSignInBtnClick();
  DailyManager* Manager() const { return _manager.Get(); }

  void Awake() override;
  void LHide() override;

  static void Register(engine::TypeBuilder<DailyRewardPanel>& t);
  std::string TypeName() const override { return "DailyRewardPanel"; }

 private:
  engine::Handle<DailyManager> _manager;
  ui::PanelPop _pop;
};

}  // namespace Tarn
