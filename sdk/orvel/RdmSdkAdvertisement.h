#pragma once
// The game's one entry point for ads: rewarded videos with the action to run once the reward is
// earned, the banner at start, availability tracked every three seconds of game time, and the
// game paused (time scale 0) while a full-screen ad is on screen. Interstitials keep loading and
// their availability is tracked, but ShowInter() shows nothing.
//
// A watched rewarded video adds one to the reward-rules SDK's counter through
// `watchedVideoCounter`, which the game connects to RdmApi::IncShowAdNumber at start-up.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "sdk/orvel/OrvelAdTypes.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace OrvelNS {

class RdmSdkAdvertisement : public engine::Component {
 public:
  static inline RdmSdkAdvertisement* instance = nullptr;
  static inline std::function<void()> RewardAction;
  static inline std::function<void()> watchedVideoCounter;

  bool checkAvailableUpdate = true;
  float checkAvailableInterval = 3.0f;
  float lastCheckAvailableTime = 0.0f;
  bool isRewardAvailable = false;
  bool isInterAvailable = false;

  bool HasRewardVideo() const;
  bool HasInter() const;
  // Keeps `rewardAction` as the pending action (replacing an earlier one) and shows a rewarded
  // video when one is ready; otherwise nothing happens. `eventName` is not used.
  void ShowRewardVideo(const std::string& eventName, std::function<void()> rewardAction);
  void ShowInter() {}
  void ShowBanner();
  void HideBanner();
  void UpdateFullScreenAvailable();

  static void Register(engine::TypeBuilder<RdmSdkAdvertisement>& t);
  std::string TypeName() const override { return "RdmSdkAdvertisement"; }
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Listener steps (main thread).
  void OnRewardPlayStart(const std::string& unitId);
  void OnRewardPlayFail(const std::string& unitId);
  void OnRewardClosed(const std::string& unitId, bool isReward);
  void OnRewardClicked(const std::string& unitId);
  void OnInterShown(const std::string& unitId);
  void OnInterClosed(const std::string& unitId);
  void OnInterClicked(const std::string& unitId);

 private:
  std::shared_ptr<OrvelRewardedVideoListener> _rewardListener;
  std::shared_ptr<OrvelInterstitialAdListener> _interListener;
};

// The panel the collect-reward panel opens when an interstitial is available: "Black" (image)
// and "CountDown" (text). The panel framework supplies the view; this runs its countdown when it
// opens: "2" after 0.3 s, "1" after 0.5 s more, "0" after 0.45 s more, then 0.05 s later the panel
// hides and ShowInter() is called (which shows nothing).
class ShowInterPanelView {
 public:
  virtual ~ShowInterPanelView() = default;
  virtual void SetCountDownText(const std::string& text) = 0;
  virtual void HidePanel() = 0;
};

class ShowInterPanel {
 public:
  // Starts the countdown on `runner` (the panel's component); it dies with the runner.
  static void OnShow(engine::Component& runner, std::shared_ptr<ShowInterPanelView> view);
  static engine::Routine CountDown(std::shared_ptr<ShowInterPanelView> view);
};

}  // namespace OrvelNS
