#pragma once
// The SDK object: a component of a scene object, at most one alive. Created at start-up, it
// counts the app start and asks the server for the time; RdmApi::Init then loads the remote
// configuration and opens or closes the reward mode, exactly once per run.
//
// Lifetime: the first instance moves its object to the persistent scene and lives for the
// whole run; any later instance logs "rdm:object exists!" and destroys its own object. When the
// instance is destroyed (the end of a run, or a test), the status goes back to NOT_INIT.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "sdk/rdm/InitInfo.h"
#include "sdk/rdm/RdmAchievementManager.h"
#include "sdk/rdm/RdmCallbackManager.h"
#include "sdk/rdm/RdmConfig.h"
#include "sdk/rdm/RdmConfigManager.h"
#include "sdk/rdm/RdmPopManager.h"
#include "sdk/rdm/RdmSettings.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace RdmNS {

using OpenRdmSuccess = std::function<void(const std::shared_ptr<const RdmConfig>& rdmConfig)>;
using OpenRdmFail = std::function<void(const std::string& msg)>;
using RdmEventParams = std::vector<std::pair<std::string, std::string>>;
// Where UploadLog sends SDK events: the ads-and-analytics SDK's event log, once it installs
// itself with SetEventLog. Until then events are only written to the SDK log.
using RdmEventLog = std::function<void(const std::string& eventName, const RdmEventParams& parameters)>;

class RdmSdk : public engine::Component {
 public:
  static constexpr const char* RDM_SDK_VERSION = "rdmv2-v0.1.6";
  static constexpr const char* kClosedMessage = "did not pass the rule";

  // From the settings (RdmSettings.json in the streaming assets, then RDM_BASE_URL and
  // RDM_AES_KEY), loaded on first use.
  static std::string RULE_URL();
  static std::string CASH_URL();
  static std::string TIME_UTL();
  static std::string AES_SECRET();
  static const RdmSettings& Settings();
  // Replaces the loaded settings (the app after its own start-up checks, tests).
  static void SetSettings(RdmSettings settings);
  // Drops the loaded settings so the next use reads the file and the environment again.
  static void ReloadSettings();

  static RdmSdk* GetInstance();
  static RdmStatus rdmStatus;

  static void Init(const InitInfo& initInfo, OpenRdmSuccess success, OpenRdmFail fail);
  static void UploadLog(const std::string& eventName, const RdmEventParams& param);
  static void SetEventLog(RdmEventLog eventLog);

  void LoadConfigFinish(std::shared_ptr<RdmConfig> config);

  InitInfo initInfo;
  std::shared_ptr<const RdmConfig> rdmConfig;
  bool hasInit = false;
  std::unique_ptr<RdmCallbackManager> rdmCallbackManager;
  std::unique_ptr<RdmAchievementManager> achievementManager;
  std::unique_ptr<RdmPopManager> rdmPopManager;
  std::unique_ptr<RdmConfigManager> rdmConfigManager;
  OpenRdmSuccess openRdmSuccess;
  OpenRdmFail openRdmFail;

  std::string TypeName() const override { return "RdmSdk"; }
  void Awake() override;
  void OnDestroy() override;

 private:
  void RequestServerTime();
  static engine::Handle<RdmSdk> instance;
};

}  // namespace RdmNS
