#pragma once
// The game's single entry point into the reward-rules SDK: starts it once the attribution is
// known, reacts when the reward mode opens, answers whether a game event pays and how much,
// routes a positive answer to the collect-reward panel or straight into the balance, runs
// rewarded videos for reward flows and counts them for the video tasks, keeps the screen ratio
// the reward panels scale by, and schedules the reminder notifications.
//
// While the mode is not open every entry point does nothing and answers that no reward is due.
// All of it runs on the main thread.
//
//   if (!reward::RdmSdkManager::TryToShowRewardPanel(ui::CurrencyName::PayPal, reward::RdmEventName::PassPP,
//                                                      [] { /* panel closed */ }))
//     ShowPlainPassPanel();
//
// Panels of other folders are reached through the hooks below, which those folders set when
// they register their scene types (the collect panel: collectPanelProvider). An unset hook is a
// logged no-op.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "reward/currency/RdmEventName.h"
#include "sdk/rdm/CanShowResult.h"
#include "sdk/rdm/InitInfo.h"
#include "sdk/rdm/RdmConfig.h"
#include "ui/CurrencyName.h"

namespace engine {
template <class T>
class TypeBuilder;
}
namespace ui {
class UIPanel;
}
namespace OrvelNS {
struct AttributionInfo;
}

namespace reward {

class RdmSdkManager : public engine::Component {
 public:
  using Callback = std::function<void()>;

  // Where the bridge reaches panels and managers of other folders.
  struct Hooks {
    // The collect-reward panel of a currency (RdmReusePanelManager::GetPanel<RdmCollectRewardPanel>);
    // it is shown with the arguments {RdmEventName, RdmNS::CanShowResult}.
    std::function<ui::UIPanel*(ui::CurrencyName)> collectPanelProvider;
    // Shows the reward entry centre.
    Callback showRewardEntryCentre;
    // Shows the wallet panel of a currency with no arguments; false when it could not be shown.
    std::function<bool(ui::CurrencyName)> showWalletPanel;
    // RdmTaskManager::AddTaskCount(WatchVideo, count).
    std::function<void(int)> addWatchVideoTask;
  };
  static Hooks& GetHooks();

  static engine::Handle<RdmSdkManager> Instance;
  // What to run after the next rewarded video started by TryToShowRewardVideo is completed.
  // Replaced by each request; not cleared after it runs.
  static Callback OnAdFinish;

  static bool IsFxOpen();
  static RdmNS::RdmStatus CurrentStatus();
  // Runs each time the mode opens, in order of registration; registering later does not run it.
  static void OnRdmOpen(Callback callback);

  static RdmNS::CanShowResult GetCanShowResult(ui::CurrencyName currency, RdmEventName eventName);
  // True when a reward was granted or offered. With the mode closed: false, and `onHide` is
  // neither stored nor run.
  static bool TryToShowRewardPanel(ui::CurrencyName currency, RdmEventName eventName, Callback onHide);
  // While the mode is open, replaces the stored hide callback.
  static void BindPanelHideAction(Callback onHide);
  static void TryToShowRewardVideo(RdmEventName eventName, Callback callback);

  // Null when the configuration has no such currency (or the mode is not open).
  static const std::vector<RdmNS::RdmItem>* GetAllItems(ui::CurrencyName currency);
  // The value of the first item; 0 without any item.
  static float GetTargetValue(ui::CurrencyName currency);
  static const RdmNS::RdmItem* GetTargetRdmItem(ui::CurrencyName currency, int index);
  // The first PayPal item's value read as cents: 1000 gives "10.00", 5 gives "0.05".
  static std::string PPCashOutValue();
  // Screen height / width, computed on first use and kept for the run.
  static float Ratio();

  void ShowCollectPanel(ui::CurrencyName currency, RdmEventName eventName, const RdmNS::CanShowResult& result);
  void GetRewardWithNoPopPanel(ui::CurrencyName currency, RdmEventName eventName,
                               const RdmNS::CanShowResult& result);
  void CollectAdFinish(bool success);
  void RegisterNotification();
  // Attribution listener: starts the SDK.
  void GetAttribution(const OrvelNS::AttributionInfo& info);
  void OpenRdm(const std::shared_ptr<const RdmNS::RdmConfig>& config);
  void OpenRdmFail(const std::string& msg);

  const std::shared_ptr<const RdmNS::RdmConfig>& Config() const { return _rdmConfig; }

  // Forgets the static state of a run (open callbacks, pending callbacks, ratio): tests.
  static void ResetForTests();

  static void Register(engine::TypeBuilder<RdmSdkManager>& t);
  std::string TypeName() const override { return "RewardRdmSdkManager"; }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static std::vector<Callback>& OpenCallbacks();
  static Callback& RewardPanelHide();

  std::shared_ptr<const RdmNS::RdmConfig> _rdmConfig;
};

}  // namespace reward
