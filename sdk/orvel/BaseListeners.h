#pragma once
// The adapter's own listeners: each step of an ad is logged, sent as an analytics event, and the
// steps the game cares about go to the game's listener. Called on the ad network's worker thread;
// reward and interstitial steps reach the game on the main thread one frame later (a routine on
// the MainThreadRoutineDispatcher that yields once), banner steps directly.

#include <memory>
#include <mutex>
#include <string>

#include "sdk/orvel/OrvelAdTypes.h"

namespace OrvelNS {

// The game's listener, shared with routines still waiting to call it.
template <class L>
class ListenerSlot {
 public:
  void Set(std::shared_ptr<L> listener) {
    std::lock_guard lock(_mutex);
    _listener = std::move(listener);
  }
  std::shared_ptr<L> Get() const {
    std::lock_guard lock(_mutex);
    return _listener;
  }

 private:
  mutable std::mutex _mutex;
  std::shared_ptr<L> _listener;
};

class BaseRewardListener {
 public:
  BaseRewardListener();
  void SetListener(std::shared_ptr<OrvelRewardedVideoListener> listener) { _slot->Set(std::move(listener)); }

  void onRewardedVideoAdLoaded(const std::string& unitId);
  void onRewardedVideoAdLoadFail(const std::string& unitId, const std::string& code, const std::string& message);
  void onRewardedVideoAdPlayStart(const std::string& unitId, CallbackInfoPtr callbackInfo);
  void onRewardedVideoAdPlayFail(const std::string& unitId, const std::string& code, const std::string& message);
  void onRewardedVideoAdPlayClosed(const std::string& unitId, bool isReward, CallbackInfoPtr callbackInfo);
  void onRewardedVideoAdPlayClicked(const std::string& unitId, CallbackInfoPtr callbackInfo);

 private:
  std::shared_ptr<ListenerSlot<OrvelRewardedVideoListener>> _slot;
};

class BaseIntersitialListener {
 public:
  BaseIntersitialListener();
  void SetListener(std::shared_ptr<OrvelInterstitialAdListener> listener) { _slot->Set(std::move(listener)); }

  void onInterstitialAdLoad(const std::string& unitId);
  void onInterstitialAdLoadFail(const std::string& unitId, const std::string& code, const std::string& message);
  void onInterstitialAdShow(const std::string& unitId, CallbackInfoPtr callbackInfo);
  void onInterstitialAdFailedToShow(const std::string& unitId);
  void onInterstitialAdClose(const std::string& unitId, CallbackInfoPtr callbackInfo);
  void onInterstitialAdClick(const std::string& unitId, CallbackInfoPtr callbackInfo);

 private:
  std::shared_ptr<ListenerSlot<OrvelInterstitialAdListener>> _slot;
};

class BaseBannerListener {
 public:
  void SetListener(std::shared_ptr<OrvelBannerAdListener> listener) { _slot.Set(std::move(listener)); }

  void onAdLoad(const std::string& unitId);
  void onAdLoadFail(const std::string& unitId, const std::string& code, const std::string& message);
  void onAdImpress(const std::string& unitId, CallbackInfoPtr callbackInfo);
  void onAdClick(const std::string& unitId, CallbackInfoPtr callbackInfo);

 private:
  ListenerSlot<OrvelBannerAdListener> _slot;
};

}  // namespace OrvelNS
