/*
 * Builds ad event records and maps the SDK's enums to their texts. Each ad event builder collects
 * ordered parameters and passes them with the event name to OrvelLogItem, which turns them into
 * JSON. Load events carry the ad fields plus any error, while show and click events start with the
 * network details from the callback.
 */
#include "sdk/orvel/OrvelEvent.h"

namespace OrvelNS {

const char* OrvelAdTypeName(OrvelAdType type) {
  switch (type) {
    case OrvelAdType::reward: return "reward";
    case OrvelAdType::interstitial: return "interstitial";
    case OrvelAdType::banner: return "banner";
  }
  // Reached only by a value outside the listed enumerators; with no default case, the compiler can
  // warn when a new one is unhandled.
  return "reward";
}

const char* LoadingStatusName(LoadingStatus status) {
  switch (status) {
    case LoadingStatus::LOADING: return "LOADING";
    case LoadingStatus::SUCCESS: return "SUCCESS";
    case LoadingStatus::FAILED: return "FAILED";
    case LoadingStatus::UNKNOW: return "UNKNOW";
  }
  return "UNKNOW";
}

namespace {

void AddAdFields(OrvelLogItem::Params& p, OrvelAdType adtype, const std::string& unitId) {
  p.emplace_back("mediationType", OrvelMediation::TYPE);
  p.emplace_back("unitId", unitId);
  p.emplace_back("adtype", OrvelAdTypeName(adtype));
}

}  // namespace

OrvelLogItem::Params OrvelEvent::BuildParamWithCallbackInfo(const CallbackInfo* callbackInfo) {
  OrvelLogItem::Params p;
  // Without callback info the show and click events are still built, with just the three ad
  // fields.
  if (!callbackInfo) return p;
  for (auto& [k, v] : callbackInfo->GetAdditionInfo()) p.emplace_back(k, v);
  p.emplace_back("network_firm_id", callbackInfo->GetNetworkFirmId());
  p.emplace_back("adsource_id", callbackInfo->GetAdSourceId());
  p.emplace_back("network_placement_id", callbackInfo->GetNetworkPlacement());
  return p;
}

OrvelLogItem OrvelEvent::BuildAdLoad(OrvelAdType adtype, const std::string& unitId) {
  OrvelLogItem::Params p;
  AddAdFields(p, adtype, unitId);
  return OrvelLogItem(AD_LOAD, p);
}

OrvelLogItem OrvelEvent::BuildAdLoadFail(OrvelAdType adtype, const std::string& unitId, const std::string& code,
                                         const std::string& message) {
  OrvelLogItem::Params p;
  AddAdFields(p, adtype, unitId);
  p.emplace_back("code", code);
  p.emplace_back("message", message);
  return OrvelLogItem(AD_LOAD_FAIL, p);
}

OrvelLogItem OrvelEvent::BuildAdShow(OrvelAdType adtype, const std::string& unitId, const CallbackInfo* callbackInfo) {
  OrvelLogItem::Params p = BuildParamWithCallbackInfo(callbackInfo);
  // Adding these last gives them precedence: OrvelLogItem keeps the later value of a repeated key,
  // so they override an equally named entry from the addition info.
  AddAdFields(p, adtype, unitId);
  return OrvelLogItem(AD_SHOW, p);
}

OrvelLogItem OrvelEvent::BuildAdClick(OrvelAdType adtype, const std::string& unitId, const CallbackInfo* callbackInfo) {
  OrvelLogItem::Params p = BuildParamWithCallbackInfo(callbackInfo);
  AddAdFields(p, adtype, unitId);
  return OrvelLogItem(AD_CLICK, p);
}

}  // namespace OrvelNS
