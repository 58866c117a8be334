/*
 * Runs the SDK's life cycle and holds its process-wide settings and event log. Awake claims the
 * single instance, creates the counters and asks for the server time. Init then starts the
 * configuration load, whose end in LoadConfigFinish sets the status, builds the reward rules and
 * informs the app. Answers that arrive later reach the object through a handle, so they do nothing
 * once it is gone. Settings are read on first use and kept until replaced or dropped.
 */
#include "sdk/rdm/RdmSdk.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/files/StreamingAssets.h"
#include "sdk/rdm/RdmBase.h"
#include "sdk/rdm/RdmLog.h"
#include "sdk/rdm/RdmStore.h"

#include <nlohmann/json.hpp>

namespace RdmNS {
namespace {

// Empty means not loaded yet; both globals belong to the process and survive the destruction of an
// instance.
std::optional<RdmSettings> g_settings;
RdmEventLog g_eventLog;

// Failures are logged but do not stop the load: the caller gets a settings object in every case,
// possibly with empty values.
RdmSettings LoadSettings() {
  RdmSettings settings;
  const engine::StreamingAssets* shared = engine::StreamingAssets::Shared();
  // Owns the assets located here, so that the pointer to them stays valid until the end of the
  // function.
  std::optional<engine::StreamingAssets> located;
  if (shared == nullptr) {
    engine::FileResult<engine::StreamingAssets> found = engine::StreamingAssets::Locate();
    if (found) {
      located = std::move(found).value();
      shared = &*located;
    } else {
      engine::Log::Error("rdm settings: " + found.error());
    }
  }
  if (shared != nullptr) {
    engine::FileResult<std::string> text = shared->ReadText(RdmSettings::kFileName);
    std::string error;
    if (!text) {
      engine::Log::Error("rdm settings: " + text.error());
    } else if (auto parsed = RdmSettings::FromJson(text.value(), (shared->Path() / RdmSettings::kFileName).string(),
                                                   &error)) {
      settings = std::move(*parsed);
    } else {
      engine::Log::Error("rdm settings: " + error);
    }
  }
  // Runs even when the file could not be read, so the two environment variables alone can
  // configure the SDK. The check comes last because it must judge the final values.
  settings.ApplyEnvironment();
  if (std::string problem = settings.Check(); !problem.empty()) {
    engine::Log::Error("rdm settings: " + problem + " (set it in " + std::string(RdmSettings::kFileName) + " or " +
                       RdmSettings::kBaseUrlVariable + "/" + RdmSettings::kAesKeyVariable + ")");
  }
  return settings;
}

}  // namespace

RdmStatus RdmSdk::rdmStatus = RdmStatus::NOT_INIT;
engine::Handle<RdmSdk> RdmSdk::instance;

// The reference points into the global: SetSettings changes what it shows and ReloadSettings ends
// its validity, so callers should not keep it.
const RdmSettings& RdmSdk::Settings() {
  if (!g_settings) g_settings = LoadSettings();
  return *g_settings;
}

void RdmSdk::SetSettings(RdmSettings settings) { g_settings = std::move(settings); }
void RdmSdk::ReloadSettings() { g_settings.reset(); }

std::string RdmSdk::RULE_URL() { return Settings().baseUrl + "/mulitConfigV2"; }
std::string RdmSdk::CASH_URL() { return Settings().baseUrl + "/submitV2"; }
std::string RdmSdk::TIME_UTL() { return Settings().baseUrl + "/timestamp"; }
std::string RdmSdk::AES_SECRET() { return Settings().aesKey; }

RdmSdk* RdmSdk::GetInstance() { return instance.Get(); }

void RdmSdk::SetEventLog(RdmEventLog eventLog) { g_eventLog = std::move(eventLog); }

void RdmSdk::UploadLog(const std::string& eventName, const RdmEventParams& param) {
  if (g_eventLog) g_eventLog(eventName, param);
}

void RdmSdk::Awake() {
  RdmSdk* existing = instance.Get();
  if (existing != nullptr && existing != this) {
    RdmLogLine("rdm:object exists!");
    // Returns before any manager is created, so a duplicate neither counts another app start nor
    // sends a time request.
    GetEngine().Destroy(&GetGameObject());
    return;
  }
  GetEngine().DontDestroyOnLoad(GetGameObject());
  instance = this;
  rdmCallbackManager = std::make_unique<RdmCallbackManager>(*this);
  // Must exist before the time request, whose answers are delivered to it.
  achievementManager = std::make_unique<RdmAchievementManager>();
  achievementManager->IncOpenTimes();
  RequestServerTime();
}

void RdmSdk::OnDestroy() {
  // A duplicate being destroyed also gets here and must not clear the running instance or its
  // status.
  if (instance.Get() != this) return;
  instance = nullptr;
  rdmStatus = RdmStatus::NOT_INIT;
}

void RdmSdk::RequestServerTime() {
  engine::Handle<RdmSdk> self(this);
  RdmBase::HttpGET(
      this, TIME_UTL(),
      [self](const NullableText& text) {
        RdmSdk* sdk = self.Get();
        if (sdk == nullptr || !sdk->achievementManager) return;
        // With exceptions off, malformed text gives a discarded value, which is not an object and
        // so takes the failure path below.
        const nlohmann::json answer = nlohmann::json::parse(text.value_or(""), nullptr, false);
        auto it = answer.is_object() ? answer.find("timestamp") : answer.end();
        if (!answer.is_object() || it == answer.end() || !it->is_number_integer()) {
          sdk->achievementManager->GetTimeFail(-1, "the answer has no integer \"timestamp\": " + text.value_or(""));
          return;
        }
        // Integer division by 1000 drops the remainder: 1700000000999 becomes 1700000000.
        sdk->achievementManager->GetTimeSuccess(it->get<int64_t>() / 1000);
      },
      [self](int64_t code, const std::string& errorMsg) {
        if (RdmSdk* sdk = self.Get(); sdk && sdk->achievementManager) sdk->achievementManager->GetTimeFail(code, errorMsg);
      });
}

void RdmSdk::Init(const InitInfo& info, OpenRdmSuccess success, OpenRdmFail fail) {
  RdmSdk* sdk = GetInstance();
  if (sdk == nullptr) {
    engine::Log::Warning("rdm:Init before the RdmSdk object exists is ignored");
    return;
  }
  // The callbacks are replaced even when loading has already begun, so the newest pair receives a
  // result still in flight, while the load itself is not started twice.
  sdk->openRdmSuccess = std::move(success);
  sdk->openRdmFail = std::move(fail);
  if (sdk->hasInit) return;
  sdk->initInfo = info;
  RdmLogLine("rdm:init the sdk object!");
  // Flag and status are set before LoadConfig, so a finish during that call would not have its
  // final status overwritten by INITING.
  sdk->hasInit = true;
  rdmStatus = RdmStatus::INITING;
  engine::Handle<RdmSdk> self(sdk);
  sdk->rdmConfigManager = std::make_unique<RdmConfigManager>(sdk, info, [self](std::shared_ptr<RdmConfig> config) {
    if (RdmSdk* live = self.Get()) live->LoadConfigFinish(std::move(config));
  });
  sdk->rdmConfigManager->LoadConfig();
}

// A null config means that loading failed and closes the mode without an event. A config with
// isSuccess false closes it too, but is kept and reported as "rdm_open" first.
void RdmSdk::LoadConfigFinish(std::shared_ptr<RdmConfig> config) {
  if (!config) {
    rdmStatus = RdmStatus::RDM_CLOSE;
    if (openRdmFail) openRdmFail(kClosedMessage);
    return;
  }
  rdmConfig = config;
  UploadLog("rdm_open", {{"rdm_sdk_version", RDM_SDK_VERSION},
                         {"is_open", config->isSuccess ? "True" : "False"},
                         {"open_times", std::to_string(achievementManager ? achievementManager->GetOpenTimes() : 0)}});
  if (!config->isSuccess) {
    rdmStatus = RdmStatus::RDM_CLOSE;
    if (openRdmFail) openRdmFail(kClosedMessage);
    return;
  }
  // The rules and the open status are in place before the success callback, so the app can query
  // rewards from inside it.
  rdmPopManager = std::make_unique<RdmPopManager>(*rdmConfig, *achievementManager);
  rdmStatus = RdmStatus::RDM_OPEN;
  if (openRdmSuccess) openRdmSuccess(rdmConfig);
  // Stays an empty string when there are no achievements; otherwise it holds a JSON object whose
  // keys keep the order of GetAllAchievement.
  std::string archieves;
  if (achievementManager) {
    const auto all = achievementManager->GetAllAchievement();
    if (!all.empty()) {
      nlohmann::ordered_json object = nlohmann::ordered_json::object();
      for (const auto& [key, value] : all) object[key] = value;
      archieves = object.dump();
    }
  }
  UploadLog("rdm_status", {{"archieves", archieves}});
}

// Item checks against the running SDK's counters (RdmItemCheck.cpp has the explicit forms).
int RdmItemCondition::GetNowValue() const {
  RdmSdk* sdk = RdmSdk::GetInstance();
  // Without a running SDK the counter reads as 0, so a condition is reached only if its value is 0
  // or less.
  return sdk && sdk->achievementManager ? GetNowValue(*sdk->achievementManager) : 0;
}

bool RdmItemCondition::IsReach() const { return GetNowValue() >= value; }

bool RdmItem::CanBuy() const {
  RdmSdk* sdk = RdmSdk::GetInstance();
  if (sdk && sdk->achievementManager) return CanBuy(*sdk->achievementManager);
  // Without counters, cash and conditions are compared as zero: an item with value 0 and no
  // positive condition passes, one with value 5 is refused.
  if (0.0f < value) return false;
  for (const RdmItemCondition& condition : conditions) {
    if (0 < condition.value) return false;
  }
  return true;
}

// The system field is not a parameter; it is filled from RdmBase::GetSystem().
InitInfo::InitInfo(std::string gameName, std::string idfa_, std::string appVersion, std::string deviceid,
                   std::string pn, std::string channel_)
    : gameId(std::move(gameName)),
      system(RdmBase::GetSystem()),
      idfa(std::move(idfa_)),
      gameVersion(std::move(appVersion)),
      deviceId(std::move(deviceid)),
      channel(std::move(channel_)),
      packageName(std::move(pn)) {}

}  // namespace RdmNS
