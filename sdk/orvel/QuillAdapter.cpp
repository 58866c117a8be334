/*
 * Connects the ad network's events to the game's listeners and keeps rewarded and interstitial ads
 * stocked. Each controller subscribes in its constructor, but its first load waits until the
 * network reports that it is initialised and the adapter hands over the unit id. After that the
 * events drive the cycle: a failed load queues a delayed retry, and an ad that closed or could not
 * be displayed is followed by the next load. OrvelAd::Instance creates the adapter on first use
 * and OrvelAd::Reset destroys it.
 */
#include "sdk/orvel/QuillAdapter.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Routine.h"
#include "sdk/orvel/MainThreadRoutineDispatcher.h"
#include "sdk/orvel/OrvelBase.h"

namespace OrvelNS {
namespace {

using platform::AdKind;
using platform::AdNetwork;
using platform::AdNetworkEvents;

// The cast to unsigned char matters: std::toupper is undefined for negative values other than EOF,
// which a plain char can hold.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Queues a routine that waits `seconds` of game time, then calls `load` unless `alive` expired.
void RetryLater(std::weak_ptr<int> alive, double seconds, std::function<void()> load) {
  // Load failures are reported on the network's worker thread, so the wait and the new load are
  // handed to the main thread here.
  MainThreadRoutineDispatcher::Enqueue([alive, seconds, load]() -> engine::Routine {
    // The inner lambda is the coroutine and takes its data as parameters, which are copied into
    // the coroutine frame. Captures would stay in the lambda object, which is gone by the time the
    // wait ends.
    return [](std::weak_ptr<int> a, double s, std::function<void()> l) -> engine::Routine {
      co_await engine::WaitForSeconds(s);
      // `l` holds a raw controller pointer. The controller owns the matching shared_ptr, so an
      // expired `a` means the controller was destroyed during the wait and must not be called.
      if (!a.expired()) l();
    }(alive, seconds, load);
  });
}

}  // namespace

// Copies the details at the moment of the event. The unit id in the result is the one in the
// network's ad info, not the argument.
CallbackInfoPtr QuillCallback::For(const AdNetwork& network, const std::string& unitId) {
  platform::AdInfo info = network.GetAdInfo(unitId);
  return std::make_shared<QuillCallback>(info.adUnitId, info.networkName);
}

// The clamp also keeps the shift count valid: attempt 3 gives 1 << 3 = 8 s, and attempt 40, too
// far to shift an int, gives 64 s.
double RetryDelaySeconds(int attempt) { return static_cast<double>(1 << std::clamp(attempt, 0, 6)); }

// Rewarded --------------------------------------------------------------------------------------

QuillRewardController::QuillRewardController(AdNetwork& network) : _network(network) {
  AdNetworkEvents e;
  e.onLoaded = [this](const std::string& unit) {
    listener.onRewardedVideoAdLoaded(unit);
    // Ends the run of failures, so the next failed load waits 2 s again.
    retryAttempt = 0;
  };
  e.onLoadFailed = [this](const std::string& unit, int code) {
    listener.onRewardedVideoAdLoadFail(unit, std::to_string(code), "");
    // Incremented before use, so the first failure is attempt 1 (2 s) and the third in a row is
    // attempt 3 (8 s).
    const int attempt = ++retryAttempt;
    RetryLater(_alive, RetryDelaySeconds(attempt), [this] { LoadReward(); });
  };
  // An ad that failed to display is replaced at once, without the retry delay or a change to
  // retryAttempt.
  e.onDisplayFailed = [this](const std::string& unit, int code) {
    listener.onRewardedVideoAdPlayFail(unit, std::to_string(code), "");
    LoadReward();
  };
  e.onDisplayed = [this](const std::string& unit) {
    listener.onRewardedVideoAdPlayStart(unit, QuillCallback::For(_network, unit));
    // Clears the result of the previous video. This relies on the reward event arriving after the
    // displayed event and before the hidden one.
    isReward = false;
  };
  e.onClicked = [this](const std::string& unit) {
    listener.onRewardedVideoAdPlayClicked(unit, QuillCallback::For(_network, unit));
  };
  e.onRewardReceived = [this](const std::string&) { isReward = true; };
  e.onHidden = [this](const std::string& unit) {
    // isReward is passed on as it stands and not cleared here; the next displayed event does that.
    listener.onRewardedVideoAdPlayClosed(unit, isReward, QuillCallback::For(_network, unit));
    LoadReward();
  };
  _subscription = _network.Subscribe(AdKind::Rewarded, std::move(e));
}

// The handlers hold a raw `this`, so the subscription must end with the controller. Queued retries
// are stopped separately, by _alive expiring.
QuillRewardController::~QuillRewardController() { _network.Unsubscribe(_subscription); }

void QuillRewardController::Init(const std::string& unit) {
  // A shorter id is ignored without a log line. hasInit then stays false, so HasReward returns
  // false and ShowReward does nothing.
  if (unit.size() < 4) return;
  placementId = unit;
  // Set after placementId, because readers check hasInit before they use the id.
  hasInit = true;
  LoadReward();
}

// Needs placementId to be set: unlike LoadInter, it does not check hasInit.
void QuillRewardController::LoadReward() {
  OrvelBase::Log("[reward]try to load reward " + placementId);
  _network.Load(AdKind::Rewarded, placementId);
}

bool QuillRewardController::HasReward() const {
  return hasInit && _network.IsReady(AdKind::Rewarded, placementId);
}

// Does not check that an ad is ready, so callers ask HasReward first. The outcome comes back
// through the events, not from this call.
void QuillRewardController::ShowReward(const std::string&) {
  if (!hasInit) return;
  _network.Show(AdKind::Rewarded, placementId);
}

// Interstitial ---------------------------------------------------------------------------------

QuillInterController::QuillInterController(AdNetwork& network) : _network(network) {
  // The same load, show and reload cycle as for rewarded ads, with no reward flag to track.
  AdNetworkEvents e;
  e.onLoaded = [this](const std::string& unit) {
    listener.onInterstitialAdLoad(unit);
    retryAttempt = 0;
  };
  e.onLoadFailed = [this](const std::string& unit, int code) {
    listener.onInterstitialAdLoadFail(unit, std::to_string(code), "");
    const int attempt = ++retryAttempt;
    RetryLater(_alive, RetryDelaySeconds(attempt), [this] { LoadInter(); });
  };
  e.onDisplayed = [this](const std::string& unit) {
    listener.onInterstitialAdShow(unit, QuillCallback::For(_network, unit));
  };
  e.onDisplayFailed = [this](const std::string& unit, int) {
    listener.onInterstitialAdFailedToShow(unit);
    LoadInter();
  };
  e.onHidden = [this](const std::string& unit) {
    listener.onInterstitialAdClose(unit, QuillCallback::For(_network, unit));
    LoadInter();
  };
  // Clicks on interstitials are not subscribed.
  _subscription = _network.Subscribe(AdKind::Interstitial, std::move(e));
}

QuillInterController::~QuillInterController() { _network.Unsubscribe(_subscription); }

void QuillInterController::Init(const std::string& unit) {
  if (unit.size() < 4) return;
  placementId = unit;
  hasInit = true;
  LoadInter();
}

void QuillInterController::LoadInter() {
  // Init sets hasInit before its own call, so this stops only loads asked for before a unit id was
  // accepted.
  if (!hasInit) return;
  OrvelBase::Log("[inter]try to load inter " + placementId);
  _network.Load(AdKind::Interstitial, placementId);
}

bool QuillInterController::HasInterstitial() const {
  return hasInit && _network.IsReady(AdKind::Interstitial, placementId);
}

void QuillInterController::ShowInterstitial(const std::string&) {
  if (!hasInit) return;
  _network.Show(AdKind::Interstitial, placementId);
}

// Banner ------------------------------------------------------------------------------------------

QuillBannerController::QuillBannerController(AdNetwork& network) : _network(network) {
  AdNetworkEvents e;
  e.onLoaded = [this](const std::string& unit) {
    listener.onAdLoad(unit);
    if (canShow) _network.ShowBanner(unit);
  };
  // A failed banner load is only reported; no retry is queued here.
  e.onLoadFailed = [this](const std::string& unit, int code) { listener.onAdLoadFail(unit, std::to_string(code), ""); };
  e.onImpression = [this](const std::string& unit) { listener.onAdImpress(unit, QuillCallback::For(_network, unit)); };
  e.onClicked = [this](const std::string& unit) { listener.onAdClick(unit, QuillCallback::For(_network, unit)); };
  _subscription = _network.Subscribe(AdKind::Banner, std::move(e));
}

QuillBannerController::~QuillBannerController() { _network.Unsubscribe(_subscription); }

void QuillBannerController::Init(const std::string& unit) {
  if (unit.size() < 4) return;
  placementId = unit;
  hasInit = true;
  _network.SetBannerBackgroundColor(unit, 0xFFFFFF);
  _network.CreateBanner(unit);
  // Carries out a show requested before initialisation. The request stays set until HideBanner or
  // RemoveBanner clears it.
  if (_showRequested) _network.ShowBanner(unit);
}

void QuillBannerController::ShowOrReShowBanner(BannerPos pos) {
  lastPos = pos;
  if (!hasInit) {
    // Before Init only the latest wish counts: a show followed by a hide leaves no banner to
    // appear.
    _showRequested = true;
    return;
  }
  _network.ShowBanner(placementId);
}

void QuillBannerController::HideBanner() {
  _showRequested = false;
  if (hasInit) _network.HideBanner(placementId);
}

// Takes the same steps as HideBanner. The banner unit stays created, so a later show needs no new
// Init.
void QuillBannerController::RemoveBanner() {
  _showRequested = false;
  if (hasInit) _network.HideBanner(placementId);
}

// Adapter -------------------------------------------------------------------------------------------

QuillAdapter::QuillAdapter(AdNetwork& network)
    : rewardCon(network), interCon(network), bannerCon(network), _network(network) {}

QuillAdapter::~QuillAdapter() {
  // Zero means that Init never subscribed. This body runs before the controllers are destroyed,
  // and they then drop their own subscriptions.
  if (_subscription) _network.Unsubscribe(_subscription);
}

void QuillAdapter::Init(const OrvelConfig& config) {
  // Without a key the network is not started, so the controllers receive no unit ids and stay
  // inactive.
  if (!config.lumonKey || config.lumonKey->empty()) {
    OrvelBase::Log(std::string("skip init ") + OrvelMediation::TYPE);
    return;
  }
  AdNetworkEvents e;
  // The config is captured by value because the event can come after Init has returned and the
  // caller's object is gone.
  e.onInitialized = [this, config] { OnInitialized(config); };
  // A repeated Init replaces the earlier subscription, so one initialised event does not run the
  // setup twice.
  if (_subscription) _network.Unsubscribe(_subscription);
  // Subscribing before Initialize keeps the event from being missed.
  _subscription = _network.Subscribe(AdKind::Rewarded, std::move(e));
  _network.SetSdkKey(*config.lumonKey);
  _network.SetVerboseLogging(config.debug);
  _network.Initialize();
}

// Each controller checks its own unit id, so one unusable id does not keep the other ad kinds from
// starting.
void QuillAdapter::OnInitialized(const OrvelConfig& config) {
  OrvelBase::Log("init the " + Upper(OrvelMediation::TYPE) + " sdk success");
  if (config.debug) _network.ShowMediationDebugger();
  rewardCon.Init(config.rewardPlacementId.value_or(""));
  interCon.Init(config.interstitialPlacementId.value_or(""));
  bannerCon.Init(config.bannePlacementId.value_or(""));
  OrvelBase::Log(std::string("init the ") + OrvelMediation::TYPE + " sdk and setup finish");
}

// "FAILED" means not ready at this moment, which includes an ad still loading or an adapter not
// yet initialised. The banner's status is a fixed SUCCESS.
std::map<std::string, std::string> QuillAdapter::GetLoadingStatusSummary() const {
  return {{"reward", HasReward() ? "SUCCESS" : "FAILED"},
          {"inter", HasInterstitial() ? "SUCCESS" : "FAILED"},
          {"banner", LoadingStatusName(bannerCon.GetLoadingStatus())}};
}

// Factory -------------------------------------------------------------------------------------------

namespace {

// Made after the network, so that at exit the adapter (whose controllers unsubscribe from the
// network) is destroyed before it.
std::unique_ptr<AdapterInterface>& AdapterSlot() {
  AdNetwork::Shared();
  static std::unique_ptr<AdapterInterface> slot;
  return slot;
}

}  // namespace

std::unique_ptr<AdapterInterface> AdapterFactory::GetAdapter() {
  return std::make_unique<QuillAdapter>(AdNetwork::Shared());
}

// After a Reset this builds a new adapter, which needs Init and its listeners again. References
// obtained before the Reset must not be used.
AdapterInterface& OrvelAd::Instance() {
  auto& slot = AdapterSlot();
  if (!slot) slot = AdapterFactory::GetAdapter();
  return *slot;
}

void OrvelAd::Reset() { AdapterSlot().reset(); }

}  // namespace OrvelNS
