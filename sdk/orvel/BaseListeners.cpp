/*
 * Each ad callback writes a log line and, depending on the step, queues an analytics event through
 * Send, passes the step to the game's listener, or does both. Reward and interstitial steps go
 * through Forward, which queues a routine on the dispatcher and reads the shared slot only when
 * that routine resumes. Banner steps call the listener straight away in the caller's thread. Where
 * a step does both, the event is queued first, so it does not depend on a listener being set.
 */
#include "sdk/orvel/BaseListeners.h"

#include "engine/core/Routine.h"
#include "sdk/orvel/MainThreadRoutineDispatcher.h"
#include "sdk/orvel/OrvelAnalytics.h"
#include "sdk/orvel/OrvelBase.h"
#include "sdk/orvel/OrvelEvent.h"

namespace OrvelNS {
namespace {

// Calls `call(listener)` on the main thread one frame after the routine starts, if the game
// has a listener set by then.
template <class L, class F>
void Forward(std::shared_ptr<ListenerSlot<L>> slot, F call) {
  // Enqueue returns false when no dispatcher is alive. The result is ignored here, so the game is
  // then not told of the step.
  MainThreadRoutineDispatcher::Enqueue([slot, call]() -> engine::Routine {
    // The slot and the call are passed as parameters because a coroutine copies its parameters
    // into its own frame, while captures stay in the lambda object. The dispatcher destroys the
    // queued function at the end of its Update, before this routine resumes, so reading captures
    // after the yield would touch freed memory.
    return [](std::shared_ptr<ListenerSlot<L>> s, F c) -> engine::Routine {
      co_await engine::NextFrame();
      // The lookup comes after the yield, so a listener set or replaced during the wait gets the
      // call. The local shared_ptr keeps it alive until the call returns.
      if (auto listener = s->Get()) c(*listener);
    }(slot, call);
  });
}

// AddLog's result is ignored: when the queue is full the event is lost and the ad step carries on.
void Send(OrvelLogItem item) { OrvelAnalytics::instance.AddLog(std::move(item)); }

}  // namespace

// The slot is created here so that SetListener can use it without a null check. It is shared, so a
// waiting routine can still read it after this object is gone.
BaseRewardListener::BaseRewardListener() : _slot(std::make_shared<ListenerSlot<OrvelRewardedVideoListener>>()) {}

// Loading ends at the log and the analytics event, because the game's reward listener has no
// method for it.
void BaseRewardListener::onRewardedVideoAdLoaded(const std::string& unitId) {
  OrvelBase::Log("[BaseRewardListener]Reward had load " + unitId);
  Send(OrvelEvent::BuildAdLoad(OrvelAdType::reward, unitId));
}

void BaseRewardListener::onRewardedVideoAdLoadFail(const std::string& unitId, const std::string& code,
                                                   const std::string& message) {
  OrvelBase::Log("[BaseRewardListener]onRewardedVideoAdLoadFail " + unitId + " " + code + " " + message);
  Send(OrvelEvent::BuildAdLoadFail(OrvelAdType::reward, unitId, code, message));
}

void BaseRewardListener::onRewardedVideoAdPlayStart(const std::string& unitId, CallbackInfoPtr callbackInfo) {
  OrvelBase::Log("[BaseRewardListener]Reward play start!" + unitId);
  Send(OrvelEvent::BuildAdShow(OrvelAdType::reward, unitId, callbackInfo.get()));
  // The lambda copies the id and shares ownership of the details, since it runs after this
  // callback has returned and the caller's references may be gone.
  Forward(_slot, [unitId, callbackInfo](OrvelRewardedVideoListener& l) { l.onRewardedVideoAdPlayStart(unitId, callbackInfo); });
}

void BaseRewardListener::onRewardedVideoAdPlayFail(const std::string& unitId, const std::string& code,
                                                   const std::string& message) {
  OrvelBase::Log("[BaseRewardListener]Reward play fail!" + unitId);
  // A failed play goes to the game but queues no analytics event.
  Forward(_slot, [unitId, code, message](OrvelRewardedVideoListener& l) { l.onRewardedVideoAdPlayFail(unitId, code, message); });
}

void BaseRewardListener::onRewardedVideoAdPlayClosed(const std::string& unitId, bool isReward, CallbackInfoPtr callbackInfo) {
  OrvelBase::Log("[BaseRewardListener]Reward play close!" + unitId + " " + (isReward ? "True" : "False"));
  // Closing queues no analytics event either; isReward reaches the game exactly as the network
  // reported it.
  Forward(_slot, [unitId, isReward, callbackInfo](OrvelRewardedVideoListener& l) {
    l.onRewardedVideoAdPlayClosed(unitId, isReward, callbackInfo);
  });
}

void BaseRewardListener::onRewardedVideoAdPlayClicked(const std::string& unitId, CallbackInfoPtr callbackInfo) {
  OrvelBase::Log("[BaseRewardListener]Reward play click!" + unitId);
  Send(OrvelEvent::BuildAdClick(OrvelAdType::reward, unitId, callbackInfo.get()));
  Forward(_slot, [unitId, callbackInfo](OrvelRewardedVideoListener& l) { l.onRewardedVideoAdPlayClicked(unitId, callbackInfo); });
}

BaseIntersitialListener::BaseIntersitialListener()
    : _slot(std::make_shared<ListenerSlot<OrvelInterstitialAdListener>>()) {}

void BaseIntersitialListener::onInterstitialAdLoad(const std::string& unitId) {
  OrvelBase::Log("[BaseIntersitialListener]Interstitial ad load!" + unitId);
  Send(OrvelEvent::BuildAdLoad(OrvelAdType::interstitial, unitId));
}

void BaseIntersitialListener::onInterstitialAdLoadFail(const std::string& unitId, const std::string& code,
                                                       const std::string& message) {
  OrvelBase::Log("[BaseIntersitialListener]onInterstitialAdLoadFail " + unitId + " " + code + " " + message);
  Send(OrvelEvent::BuildAdLoadFail(OrvelAdType::interstitial, unitId, code, message));
}

void BaseIntersitialListener::onInterstitialAdShow(const std::string& unitId, CallbackInfoPtr callbackInfo) {
  OrvelBase::Log("[BaseIntersitialListener]Interstitial ad show!" + unitId);
  Send(OrvelEvent::BuildAdShow(OrvelAdType::interstitial, unitId, callbackInfo.get()));
  Forward(_slot, [unitId, callbackInfo](OrvelInterstitialAdListener& l) { l.onInterstitialAdShow(unitId, callbackInfo); });
}

// This step stops at the log: OrvelInterstitialAdListener has no method for a failed show.
void BaseIntersitialListener::onInterstitialAdFailedToShow(const std::string& unitId) {
  OrvelBase::Log("[BaseIntersitialListener]Interstitial ad show fail!" + unitId);
}

void BaseIntersitialListener::onInterstitialAdClose(const std::string& unitId, CallbackInfoPtr callbackInfo) {
  OrvelBase::Log("[BaseIntersitialListener]Interstitial ad close!");
  Forward(_slot, [unitId, callbackInfo](OrvelInterstitialAdListener& l) { l.onInterstitialAdClose(unitId, callbackInfo); });
}

void BaseIntersitialListener::onInterstitialAdClick(const std::string& unitId, CallbackInfoPtr callbackInfo) {
  OrvelBase::Log("[BaseIntersitialListener]Interstitial ad click!");
  Send(OrvelEvent::BuildAdClick(OrvelAdType::interstitial, unitId, callbackInfo.get()));
  Forward(_slot, [unitId, callbackInfo](OrvelInterstitialAdListener& l) { l.onInterstitialAdClick(unitId, callbackInfo); });
}

void BaseBannerListener::onAdLoad(const std::string& unitId) {
  OrvelBase::Log("[BaseBannerListener]banner ad load!");
  Send(OrvelEvent::BuildAdLoad(OrvelAdType::banner, unitId));
}

void BaseBannerListener::onAdLoadFail(const std::string& unitId, const std::string& code, const std::string& message) {
  OrvelBase::Log("[BaseBannerListener]banner ad load!" + unitId + " " + code);
  Send(OrvelEvent::BuildAdLoadFail(OrvelAdType::banner, unitId, code, message));
}

void BaseBannerListener::onAdImpress(const std::string& unitId, CallbackInfoPtr callbackInfo) {
  OrvelBase::Log("[BaseBannerListener]banner ad impress!");
  // An impression is reported with the same event builder as a reward or interstitial show.
  Send(OrvelEvent::BuildAdShow(OrvelAdType::banner, unitId, callbackInfo.get()));
  // Get releases the slot's lock before the listener runs, so the listener may call SetListener
  // without a deadlock, and the copied pointer keeps it alive if it is replaced meanwhile.
  if (auto listener = _slot.Get()) listener->onAdImpress(unitId, callbackInfo);
}

void BaseBannerListener::onAdClick(const std::string& unitId, CallbackInfoPtr callbackInfo) {
  OrvelBase::Log("[BaseBannerListener]banner ad click!");
  Send(OrvelEvent::BuildAdClick(OrvelAdType::banner, unitId, callbackInfo.get()));
  if (auto listener = _slot.Get()) listener->onAdClick(unitId, callbackInfo);
}

}  // namespace OrvelNS
