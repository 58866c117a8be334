/*
 * Fixes the event vocabulary that the log records carry and offers static builders that return
 * finished OrvelLogItem values. Building an item uses up a log index and records the time, so
 * build one only when its event happens and is to be logged.
 */
#pragma once
// Event names, ad-type texts and the builders of the ad events.

#include <string>

#include "sdk/orvel/OrvelAdTypes.h"
#include "sdk/orvel/OrvelLogItem.h"

namespace OrvelNS {

struct OrvelEvent {
  static constexpr const char* GAME_START = "game_start";
  static constexpr const char* ATTR_ON = "attr_on";
  static constexpr const char* HEARTBEAT = "heartbeat";
  static constexpr const char* AD_LOAD = "ad_load";
  static constexpr const char* AD_LOAD_FAIL = "ad_load_fail";
  static constexpr const char* AD_SHOW = "ad_show";
  static constexpr const char* AD_SHOW_FAIL = "ad_show_fail";
  static constexpr const char* AD_CLICK = "ad_click";
  // Keep these equal to the texts OrvelAdTypeName returns, which are what the builders write as
  // "adtype".
  static constexpr const char* AD_TYPE_REWARD = "reward";
  static constexpr const char* AD_TYPE_INTERSTITIAL = "interstitial";
  static constexpr const char* AD_TYPE_BANNER = "banner";

  static OrvelLogItem BuildAdLoad(OrvelAdType adtype, const std::string& unitId);
  static OrvelLogItem BuildAdLoadFail(OrvelAdType adtype, const std::string& unitId, const std::string& code,
                                      const std::string& message);
  // A null callbackInfo is allowed and leaves out the network fields.
  static OrvelLogItem BuildAdShow(OrvelAdType adtype, const std::string& unitId, const CallbackInfo* callbackInfo);
  static OrvelLogItem BuildAdClick(OrvelAdType adtype, const std::string& unitId, const CallbackInfo* callbackInfo);
  static OrvelLogItem::Params BuildParamWithCallbackInfo(const CallbackInfo* callbackInfo);
};

}  // namespace OrvelNS
