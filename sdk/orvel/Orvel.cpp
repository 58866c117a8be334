/*
 * The facade claims the static instance in Awake, asks for the configuration in Start and does the
 * real set-up in RunAfterGetConfig. Until that ends with hasInit set, Update does nothing, though
 * events can already be queued. Device ids are added to the session record later, by an
 * end-of-frame hook or by the first GetStaticInfo call, whichever comes first.
 */
#include "sdk/orvel/Orvel.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/files/StreamingAssets.h"
#include "engine/render/Renderer.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdOverlay.h"
#include "platform/attribution/AttributionProvider.h"
#include "sdk/orvel/AdapterInterface.h"
#include "sdk/orvel/MainThreadRoutineDispatcher.h"
#include "sdk/orvel/OrvelAnalytics.h"
#include "sdk/orvel/OrvelBase.h"
#include "sdk/orvel/OrvelEvent.h"
#include "sdk/orvel/OrvelHeartbeat.h"

namespace OrvelNS {
namespace {

// The endpoints come from "LogSettings.json" in the streaming assets; without it the defaults
// (a log service on this machine) stay.
void LoadLogSettings() {
  auto assets = engine::StreamingAssets::Locate(OrvelBase::StreamingAssetsRoot());
  if (!assets) return;
  if (!assets->Exists(OrvelAnalytics::kSettingsFile)) {
    engine::Log::Warning(std::string("Orvel: no ") + OrvelAnalytics::kSettingsFile + " in " +
                         assets->Path().string() + ", logs go to " + OrvelAnalytics::instance.postUrl);
    return;
  }
  auto text = assets->ReadText(OrvelAnalytics::kSettingsFile);
  // A failed read and rejected settings both end up as one error text; an empty text means the
  // URLs were applied.
  std::string error = text ? OrvelAnalytics::instance.ApplySettings(text.value()) : text.error();
  if (!error.empty()) engine::Log::Error(error);
}

}  // namespace

void Orvel::Awake() {
  if (instance && instance != this) {
    // The flag keeps Start and Update from doing anything on this copy, should they still be
    // called after the Destroy request.
    _duplicate = true;
    engine::Destroy(&GetGameObject());
    return;
  }
  GetEngine().DontDestroyOnLoad(GetGameObject());
  instance = this;
}

void Orvel::OnDestroy() {
  // The width source holds a raw renderer pointer, so it must not outlive this component. Only the
  // facade that installed it removes it.
  if (_screenWidthFromRenderer) OrvelConfig::SetScreenWidthSource({});
  // A duplicate being destroyed must leave the surviving facade's pointer alone.
  if (instance == this) instance = nullptr;
}

void Orvel::Start() {
  if (_duplicate) return;
  // This is added before the adapter is initialised, because reward and interstitial steps reach
  // the game only through a live dispatcher.
  GetGameObject().AddComponent<MainThreadRoutineDispatcher>();
  // The simulated ad network follows this engine's clock and draws over its screen.
  platform::AdNetwork::Shared().ApplyEnvironment();
  platform::AdOverlayLayer::Attach(GetEngine(), platform::AdNetwork::Shared());
  // The banner defaults follow the window's width once there is a window.
  if (auto* renderer = GetEngine().GetSubsystem<engine::Renderer>()) {
    OrvelConfig::SetScreenWidthSource([renderer] { return static_cast<int>(renderer->OutputSize().x); });
    _screenWidthFromRenderer = true;
  }
  // The configuration arrives through a callback that may run after this object is destroyed; the
  // handle then gives null and the answer is ignored.
  engine::Handle<Orvel> self(this);
  OrvelConfig::GetConfig(*this, [self](std::optional<OrvelConfig> configuration) {
    if (Orvel* o = self.Get()) o->RunAfterGetConfig(std::move(configuration));
  });
}

void Orvel::RunAfterGetConfig(std::optional<OrvelConfig> configuration) {
  config = std::move(configuration);
  // Returning here leaves hasInit false, so Update never drives the upload, the adapter or
  // attribution.
  if (!config) {
    engine::Log::Info("Orvel fail to get any config from file or code");
    return;
  }
  OrvelBase::debug = config->debug;
  if (config->debug) engine::Log::SetMinLevel(engine::LogLevel::Debug);
  // The settings must be loaded before UseChnEndpoint, which copies the current chnPostUrl over
  // postUrl. In the other order it would copy the default, and a postUrl in the file would then
  // replace it.
  LoadLogSettings();
  if (config->chn) {
    engine::Log::Info("set to upload log to chn");
    OrvelAnalytics::instance.UseChnEndpoint();
  }
  AttributionHelper& attribution = AttributionHelper::GetInstance();
  AdapterInterface& ad = OrvelAd::Instance();
  engine::Log::Info(std::string("init sdk with ") + SDK_VERSION + " " + attribution.getAttrVersion() + " " +
                    ad.GetMediationType() + " " + ad.GetMediationVersion());
  OrvelBase::Log(std::string("init sdk with ") + SDK_VERSION + " " + config->Summary());
  ad.Init(*config);
  attribution.Init(*this, *config);
  staticInfo = StaticInfo::BuildWithoutIds(config->gameName.value_or(""));
  _idsPending = true;
  // Hashing the ids sets up the crypto library (2 MiB, a few ms): not before the first frame.
  auto hook = std::make_shared<engine::HookId>();
  engine::Handle<Orvel> self(this);
  *hook = GetEngine().AddHook(engine::FramePhase::EndOfFrame, [self, hook](engine::Engine& e) {
    // The hook removes itself on its first call, so it runs once. Its id sits in a shared_ptr
    // because AddHook returns it only after this lambda has been built.
    e.RemoveHook(*hook);
    if (Orvel* o = self.Get()) o->AddDeviceIds();
  });
  // The event can be queued before the ids are known, since the session record is merged into each
  // item only when a batch is built.
  Log(OrvelEvent::GAME_START, OrvelLogItem::Params{
                                  {"model", staticInfo.model},
                                  {"band", staticInfo.band},
                                  {"version", std::string(SDK_VERSION)},
                                  {"debug", std::string(config->debug ? "True" : "False")},
                                  {"attr_name", attribution.getAttrName()},
                                  {"attr_version", attribution.getAttrVersion()},
                                  {"ad_mediation_type", ad.GetMediationType()},
                                  {"ad_mediation_version", ad.GetMediationVersion()},
                                  {"channel", config->ryChannel},
                                  {"adtag", config->adtag.value_or("")},
                              });
  OrvelHeartbeat::instance.Start(*this);
  hasInit = true;
}

void Orvel::AddDeviceIds() {
  // The flag makes the second of the two callers a no-op, so the ids are hashed and added once. It
  // is also false before RunAfterGetConfig has built the record.
  if (!_idsPending) return;
  _idsPending = false;
  staticInfo.AddDeviceIds(AttributionHelper::GetInstance().GetAttributionDeviceId());
}

const StaticInfo& Orvel::GetStaticInfo() {
  AddDeviceIds();
  return staticInfo;
}

void Orvel::Update() {
  if (_duplicate || !hasInit) return;
  OrvelAnalytics::instance.UpdateSend(*this);
  OrvelAd::Instance().Update();
  AttributionHelper::GetInstance().update();
}

void Orvel::SetAttributionInfoListener(AttributionInfoDelegate callback) {
  AttributionHelper::GetInstance().SetAttributionInfoListener(std::move(callback));
}

const std::optional<AttributionInfo>& Orvel::GetAttributionInfo() const {
  return AttributionHelper::GetInstance().GetAttributionInfo();
}

// All three overloads only add to the uploader's queue, so they also work before initialisation;
// the items wait until Update starts sending.
bool Orvel::Log(std::string_view eventName) {
  return OrvelAnalytics::instance.AddLog(OrvelLogItem(eventName));
}

bool Orvel::Log(std::string_view eventName, const OrvelLogItem::Params& parameters) {
  return OrvelAnalytics::instance.AddLog(OrvelLogItem(eventName, parameters));
}

bool Orvel::Log(OrvelLogItem logItem) {
  return OrvelAnalytics::instance.AddLog(std::move(logItem));
}

// Only static and shared state is reset here. A facade still in the scene keeps its own hasInit
// and staticInfo, and clearing the instance lets the next one take over in Awake.
void Orvel::ResetRunState() {
  OrvelAd::Reset();
  platform::AdNetwork::Shared().Reset();
  platform::AttributionProvider::Shared().Reset();
  FenwaHelper::instance.Reset();
  OrvelAnalytics::instance.Reset();
  OrvelLogItem::ResetLogIndex();
  OrvelHeartbeat::instance = OrvelHeartbeat{};
  OrvelBase::debug = false;
  OrvelConfig::configLoader = {};
  OrvelConfig::configCallback = {};
  config.reset();
  instance = nullptr;
}

}  // namespace OrvelNS
