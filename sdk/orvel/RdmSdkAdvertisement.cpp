/*
 * Turns ad events into effects on the game: it pauses and resumes time, runs the reward action and
 * refreshes the availability flags. Start installs two listeners that forward events to the
 * component through a handle. ShowRewardVideo stores its action before asking for the ad, and the
 * close event runs it if the reward was earned. ShowInterPanel counts down first and then calls
 * the current component.
 */
#include "sdk/orvel/RdmSdkAdvertisement.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/orvel/AdapterInterface.h"

namespace OrvelNS {
namespace {

// The ad layer shares ownership of the listener and may keep it longer than the component lives.
// The handle is therefore looked up on each event, and an event without an owner is dropped.
class RewardListener : public OrvelRewardedVideoListener {
 public:
  explicit RewardListener(engine::Handle<RdmSdkAdvertisement> owner) : _owner(owner) {}
  void onRewardedVideoAdPlayStart(const std::string& unitId, CallbackInfoPtr) override {
    if (auto* o = _owner.Get()) o->OnRewardPlayStart(unitId);
  }
  void onRewardedVideoAdPlayFail(const std::string& unitId, const std::string&, const std::string&) override {
    if (auto* o = _owner.Get()) o->OnRewardPlayFail(unitId);
  }
  void onRewardedVideoAdPlayClosed(const std::string& unitId, bool isReward, CallbackInfoPtr) override {
    if (auto* o = _owner.Get()) o->OnRewardClosed(unitId, isReward);
  }
  void onRewardedVideoAdPlayClicked(const std::string& unitId, CallbackInfoPtr) override {
    if (auto* o = _owner.Get()) o->OnRewardClicked(unitId);
  }

 private:
  engine::Handle<RdmSdkAdvertisement> _owner;
};

class InterListener : public OrvelInterstitialAdListener {
 public:
  explicit InterListener(engine::Handle<RdmSdkAdvertisement> owner) : _owner(owner) {}
  void onInterstitialAdShow(const std::string& unitId, CallbackInfoPtr) override {
    if (auto* o = _owner.Get()) o->OnInterShown(unitId);
  }
  void onInterstitialAdClose(const std::string& unitId, CallbackInfoPtr) override {
    if (auto* o = _owner.Get()) o->OnInterClosed(unitId);
  }
  void onInterstitialAdClick(const std::string& unitId, CallbackInfoPtr) override {
    if (auto* o = _owner.Get()) o->OnInterClicked(unitId);
  }

 private:
  engine::Handle<RdmSdkAdvertisement> _owner;
};

}  // namespace

// The latest component to wake becomes the instance.
void RdmSdkAdvertisement::Awake() { instance = this; }

void RdmSdkAdvertisement::OnDestroy() {
  // The check keeps an older component from clearing a newer one's registration.
  if (instance == this) instance = nullptr;
}

void RdmSdkAdvertisement::Start() {
  engine::Handle<RdmSdkAdvertisement> self(this);
  _rewardListener = std::make_shared<RewardListener>(self);
  _interListener = std::make_shared<InterListener>(self);
  OrvelAd::Instance().SetOrvelRewardedVideoListener(_rewardListener);
  OrvelAd::Instance().SetOrvelInterstitialAdListener(_interListener);
  // This can come before the ad network is initialised; the banner controller then remembers the
  // request and shows the banner later.
  ShowBanner();
}

// Scaled time stands still while an ad has the game paused, so no timed checks run then. With the
// last check at 10 s and an interval of 3, the next comes on the first frame past 13 s.
void RdmSdkAdvertisement::Update() {
  if (checkAvailableUpdate &&
      GetTime().ScaledTime() - static_cast<double>(lastCheckAvailableTime) > checkAvailableInterval)
    UpdateFullScreenAvailable();
}

bool RdmSdkAdvertisement::HasRewardVideo() const { return OrvelAd::Instance().HasReward(); }

bool RdmSdkAdvertisement::HasInter() const { return OrvelAd::Instance().HasInterstitial(); }

void RdmSdkAdvertisement::ShowRewardVideo(const std::string&, std::function<void()> rewardAction) {
  // Stored even when no video is ready, so it stays pending until another call replaces it or a
  // rewarded close takes it.
  RewardAction = std::move(rewardAction);
  if (HasRewardVideo()) OrvelAd::Instance().ShowReward("wheel");
}

void RdmSdkAdvertisement::ShowBanner() { OrvelAd::Instance().ShowOrReShowBanner(BannerPos::BOTTOM); }

void RdmSdkAdvertisement::HideBanner() { OrvelAd::Instance().HideBanner(); }

void RdmSdkAdvertisement::UpdateFullScreenAvailable() {
  // Also restarts the interval when a close handler calls this, so the next timed check is a full
  // interval away.
  lastCheckAvailableTime = static_cast<float>(GetTime().ScaledTime());
  isInterAvailable = HasInter();
  isRewardAvailable = HasRewardVideo();
}

void RdmSdkAdvertisement::OnRewardPlayStart(const std::string& unitId) {
  engine::Log::Info("show reward start " + unitId);
  GetEngine().GetTime().SetTimeScale(0.0f);
}

// Leaves the time scale and the pending action alone: the pause is set by the play start event,
// not by the request.
void RdmSdkAdvertisement::OnRewardPlayFail(const std::string& unitId) {
  engine::Log::Info("show reward error " + unitId);
}

void RdmSdkAdvertisement::OnRewardClosed(const std::string& unitId, bool isReward) {
  // Time resumes before the action runs, so the action sees a running game. The scale is set to 1,
  // not to whatever it was before the ad.
  GetEngine().GetTime().SetTimeScale(1.0f);
  engine::Log::Info("show reward close " + unitId);
  if (isReward) {
    // Taken out before it runs: the action may start another video with a new action.
    auto action = std::move(RewardAction);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly. Doing
    // this before the call keeps any action that the call itself stores.
    RewardAction = nullptr;
    if (action) action();
    // Counts each rewarded close, even when no action was pending.
    if (watchedVideoCounter) watchedVideoCounter();
  }
  UpdateFullScreenAvailable();
}

void RdmSdkAdvertisement::OnRewardClicked(const std::string& unitId) {
  engine::Log::Info("show reward click " + unitId);
}

void RdmSdkAdvertisement::OnInterShown(const std::string& unitId) {
  engine::Log::Info("show Interstitial with " + unitId);
  GetEngine().GetTime().SetTimeScale(0.0f);
}

void RdmSdkAdvertisement::OnInterClosed(const std::string& unitId) {
  engine::Log::Info("Interstitial dismiss " + unitId);
  GetEngine().GetTime().SetTimeScale(1.0f);
  // The ad just shown is used up, so the flags are refreshed now instead of at the next timed
  // check.
  UpdateFullScreenAvailable();
}

void RdmSdkAdvertisement::OnInterClicked(const std::string& unitId) {
  engine::Log::Info("Interstitial click " + unitId);
}

void ShowInterPanel::OnShow(engine::Component& runner, std::shared_ptr<ShowInterPanelView> view) {
  runner.StartCoroutine(CountDown(std::move(view)));
}

// The view is taken by value, so the coroutine shares ownership of it through all the waits, about
// 1.3 s in total.
engine::Routine ShowInterPanel::CountDown(std::shared_ptr<ShowInterPanelView> view) {
  co_await engine::WaitForSeconds(0.3);
  view->SetCountDownText("2");
  co_await engine::WaitForSeconds(0.5);
  view->SetCountDownText("1");
  co_await engine::WaitForSeconds(0.45);
  view->SetCountDownText("0");
  co_await engine::WaitForSeconds(0.05);
  view->HidePanel();
  // The component may have been destroyed during the countdown, so the instance is checked only
  // now.
  if (RdmSdkAdvertisement::instance) RdmSdkAdvertisement::instance->ShowInter();
}

}  // namespace OrvelNS
