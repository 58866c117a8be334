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
  // The game clock of the redeem folder (RdmTimeManager::SkipToTargetTime); set when it registers.
  struct Hooks {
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
