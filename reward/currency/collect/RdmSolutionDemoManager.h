#pragma once
// The developer test panel: shows the SDK status until the reward mode opens, then buttons that
// exercise the reward flows.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "reward/currency/RdmEventName.h"
#include "ui/CurrencyName.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class RdmSolutionDemoManager : public engine::Component {
 public:
  // The counters and the clock of the task and redeem folders; set by them when they register.
  struct Hooks {
    std::function<void(int count)> addPassLevel, addActiveDay, addWatchVideo;
    std::function<void()> skipToTargetTime;
  };
  static Hooks& GetHooks();

  engine::Handle<engine::GameObject> demoPanel;
  engine::Handle<engine::Text> text;

  void OnShowPayPalCollectPanelBtnClick();
  void OnShowAmazonCollectPanelBtnClick();
  void OnShowPuzzleCollectPanelBtn();
  void OnNoPopBtnClick();
  void OnChooseFourBtnClick();
  void OnAddPassLevelBtnClick();
  void OnAddSignBtnClick();
  void OnAddVideoBtnClick();
  void OnGetPayPalBtnClick();
  void OnGetAmazonBtnClick();
  void OnGetPrizeBtnClick();
  void OnSkipThreeDayBtnClick();

  static void Register(engine::TypeBuilder<RdmSolutionDemoManager>& t);
  std::string TypeName() const override { return "RdmSolutionDemoManager"; }

 private:
  void Update() override;
  static void Grant(ui::CurrencyName currency, RdmEventName eventName);
};

}  // namespace reward
