/*
 * Starts the attribution provider, turns its conversion data into an AttributionInfo and hands
 * that to a listener once. InnerInit puts a receiver component on a child object and connects the
 * provider's callbacks to it. A success runs from the receiver to FenwaHelper::Callback, which
 * stores the info and tries CallOnce. Listener and info may arrive in either order, since setting
 * the listener tries CallOnce too and whichever comes second delivers. The other three callbacks
 * are only logged.
 */
#include "sdk/orvel/AttributionHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "platform/attribution/AttributionProvider.h"
#include "sdk/orvel/OrvelAnalytics.h"
#include "sdk/orvel/OrvelEvent.h"

namespace OrvelNS {

FenwaHelper FenwaHelper::instance;

AttributionHelper& AttributionHelper::GetInstance() { return FenwaHelper::instance; }

void AttributionHelper::SetAttributionInfoListener(AttributionInfoDelegate callback) {
  attributionInfoDelegate = std::move(callback);
  // Info that arrived before the listener is delivered inside this call. A listener set after a
  // delivery is stored but not called until Reset has cleared hasCall and new info has come.
  if (info) CallOnce();
}

void AttributionHelper::CallOnce() {
  if (!attributionInfoDelegate || hasCall || !info) return;
  // Set first: a listener that sets a listener again must not deliver twice.
  hasCall = true;
  // A copy, so the log entry below carries the values the listener was given even if info is
  // replaced meanwhile.
  const AttributionInfo delivered = *info;
  attributionInfoDelegate(delivered);
  OrvelAnalytics::instance.AddLog(OrvelLogItem(OrvelEvent::ATTR_ON, OrvelLogItem::Params{
                                                                         {"attr_name", getAttrName()},
                                                                         {"attr_version", getAttrVersion()},
                                                                         {"attr_id", GetAttributionDeviceId()},
                                                                         {"network", delivered.network},
                                                                         {"campaign", delivered.campaign},
                                                                         {"adgroup", delivered.adgroup},
                                                                         {"createive", delivered.createive},
                                                                     }));
}

void AttributionHelper::Reset() {
  info.reset();
  attributionInfoDelegate = {};
  // Without this, a listener and info that arrive after the reset would never be delivered.
  hasCall = false;
}

void FenwaHelper::InnerInit(engine::Component& runner, const OrvelConfig& config) {
  // A missing or empty key is only logged; the set-up below still runs to its end.
  if (!config.fenwaKey || config.fenwaKey->empty()) engine::Log::Error("find error! no fenwa key has set");
  engine::GameObject& owner = runner.GetGameObject();
  engine::GameObject* internal = owner.FindChild("InternalObject");
  if (internal) {
    engine::Log::Info("find InternalObject auto");
  } else {
    internal = runner.GetEngine().CreateGameObject("InternalObject", &owner);
    engine::Log::Info("add InternalObject auto");
  }
  auto* receiver = internal->AddComponent<FenwaReceiver>();
  // The callbacks capture this handle and test it, so an answer that comes after the receiver is
  // gone is dropped.
  engine::Handle<FenwaReceiver> handle(receiver);

  platform::AttributionReceiver callbacks;
  callbacks.onConversionDataSuccess = [handle](const std::string& t) {
    if (auto* r = handle.Get()) r->onConversionDataSuccess(t);
  };
  callbacks.onConversionDataFail = [handle](const std::string& t) {
    if (auto* r = handle.Get()) r->onConversionDataFail(t);
  };
  callbacks.onAppOpenAttribution = [handle](const std::string& t) {
    if (auto* r = handle.Get()) r->onAppOpenAttribution(t);
  };
  callbacks.onAppOpenAttributionFailure = [handle](const std::string& t) {
    if (auto* r = handle.Get()) r->onAppOpenAttributionFailure(t);
  };
  auto& provider = platform::AttributionProvider::Shared();
  // The options and callbacks are handed over before Start, so they are in place when the provider
  // begins its work.
  provider.SetDebug(config.debug);
  provider.SetCollectAndroidId(true);
  provider.Init(config.fenwaKey.value_or(""), config.appleid, std::move(callbacks));
  provider.Start(runner.GetEngine());
}

std::string FenwaHelper::GetAttributionDeviceId() const { return platform::AttributionProvider::Shared().GetDeviceId(); }

void FenwaHelper::Callback(const std::map<std::string, std::string>& data) {
  auto get = [&](const char* key) -> std::optional<std::string> {
    auto it = data.find(key);
    return it == data.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  AttributionInfo result;
  // Comparing optionals lets a missing af_status count as different from "Non-organic", so such
  // data is treated as organic.
  if (get("af_status") == std::optional<std::string>("Non-organic")) {
    // A key absent from the data leaves its field without a value.
    result.network = get("media_source");
    result.campaign = get("campaign");
    result.adgroup = get("af_siteId");
    // No key of the conversion data names the creative; it stays without value.
  } else {
    result.network = "Organic";
    // Organic results carry empty texts here, which a listener can tell from the missing values of
    // a non-organic result.
    result.campaign = "";
    result.adgroup = "";
    result.createive = "";
  }
  // Later conversion data still replaces info, but CallOnce does not pass it on once a delivery
  // has been made.
  info = result;
  CallOnce();
}

void FenwaReceiver::onConversionDataSuccess(const std::string& text) {
  engine::Log::Info("callback " + text);
  // The receiver keeps nothing itself; the result goes to the static helper and so outlives the
  // receiver's object.
  FenwaHelper::instance.Callback(platform::AttributionProvider::ConversionDataToMap(text));
}

// A failure leaves info as it was and does not reach the listener, which goes on waiting for a
// success.
void FenwaReceiver::onConversionDataFail(const std::string& error) {
  engine::Log::Info("callback onConversionDataFail" + error);
}

void FenwaReceiver::onAppOpenAttribution(const std::string& text) {
  engine::Log::Info("callback onAppOpenAttribution" + text);
}

void FenwaReceiver::onAppOpenAttributionFailure(const std::string& error) {
  engine::Log::Info("callback error onAppOpenAttributionFailure" + error);
}

}  // namespace OrvelNS
