#pragma once
// Loads the remote configuration once per Init: an encrypted POST to RULE_URL; on any failure
// the cached "rdm_config.dat" (the last answer that parsed); with neither, up to three requests
// in all, ten seconds of game time apart. Ends with exactly one call of `loadConfigFinish`.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "sdk/rdm/InitInfo.h"
#include "sdk/rdm/RdmConfig.h"

#include <functional>
#include <memory>
#include <string>

namespace RdmNS {

class RdmConfigManager {
 public:
  static constexpr const char* fileName = "rdm_config.dat";
  using LoadConfigFinish = std::function<void(std::shared_ptr<RdmConfig> config)>;

  // `runner` runs the requests and the waits: if it is destroyed first, loading just stops.
  RdmConfigManager(engine::Component* runner, InitInfo initInfo, LoadConfigFinish loadConfigFinish);
  ~RdmConfigManager();
  RdmConfigManager(const RdmConfigManager&) = delete;
  RdmConfigManager& operator=(const RdmConfigManager&) = delete;

  // The body of the configuration request, keys in the order the service expects.
  static std::string RequestBody(const InitInfo& initInfo);

  void LoadConfig();
  void LoadHttpSuccess(const NullableText& text);
  void LoadHttpFail(int64_t code, const std::string& errorMsg);
  void LoadFromFile();
  void LoadFailAndTryAgain();

  engine::Handle<engine::Component> runner;
  InitInfo initInfo;
  LoadConfigFinish loadConfigFinish;
  int tryTimes = 3;
  int waitSeconds = 10;

 private:
  // Read by the answers of requests and waits in flight; cleared when this manager goes, so a
  // late answer finds nothing and does nothing.
  std::shared_ptr<RdmConfigManager*> _self;
};

}  // namespace RdmNS
