/*
 * Fetches the reward configuration from the service and hands it to loadConfigFinish. An answer
 * that parses is saved and passed on; otherwise the saved copy is read instead. If that fails too,
 * the round is repeated after a wait until tryTimes runs out, and then the callback gets null.
 */
#include "sdk/rdm/RdmConfigManager.h"

#include "engine/core/LogMask.h"
#include "engine/core/Component.h"
#include "sdk/rdm/RdmBase.h"
#include "sdk/rdm/RdmLog.h"
#include "sdk/rdm/RdmSdk.h"

#include <nlohmann/json.hpp>

namespace RdmNS {
namespace {

// Both arguments are taken by value, since the routine outlives the call that starts it. It keeps
// the cell alive, not the manager, so the test after the wait sees null when the manager is gone.
engine::Routine WaitThen(double seconds, std::shared_ptr<RdmConfigManager*> self) {
  co_await engine::WaitForSeconds(seconds);
  if (*self) (*self)->LoadConfig();
}

}  // namespace

RdmConfigManager::RdmConfigManager(engine::Component* runner_, InitInfo initInfo_, LoadConfigFinish loadConfigFinish_)
    : runner(runner_),
      initInfo(std::move(initInfo_)),
      loadConfigFinish(std::move(loadConfigFinish_)),
      _self(std::make_shared<RdmConfigManager*>(this)) {}

RdmConfigManager::~RdmConfigManager() { *_self = nullptr; }

std::string RdmConfigManager::RequestBody(const InitInfo& info) {
  nlohmann::ordered_json body;
  body["gameId"] = info.gameId;
  body["system"] = info.system;
  body["packageName"] = info.packageName;
  body["deviceId"] = info.deviceId;
  body["idfa"] = info.idfa;
  body["channel"] = info.channel;
  return body.dump();
}

// Starts one round, the first as well as a repeated one. When runner.Get() gives null,
// HttpPostJson does nothing and neither handler is called.
void RdmConfigManager::LoadConfig() {
  const std::string body = RequestBody(initInfo);
  if (RdmLogSwitch::IsOn()) RdmLogLine("read to send " + RdmSdk::RULE_URL() + " " + engine::MaskPersonalJson(body));
  std::weak_ptr<RdmConfigManager*> self = _self;
  RdmBase::HttpPostJson(
      runner.Get(), RdmSdk::RULE_URL(), body, RdmSdk::AES_SECRET(),
      [self](const NullableText& text) {
        if (auto live = self.lock(); live && *live) (*live)->LoadHttpSuccess(text);
      },
      [self](int64_t code, const std::string& errorMsg) {
        if (auto live = self.lock(); live && *live) (*live)->LoadHttpFail(code, errorMsg);
      });
}

void RdmConfigManager::LoadHttpSuccess(const NullableText& text) {
  std::shared_ptr<RdmConfig> config;
  if (text) {
    config = RdmConfig::Parse(*text);
  } else {
    // The answer did not decrypt: parsing nothing fails like any unreadable document.
    RdmLogLine("rdm:parse json error ");
  }
  if (!config) {
    LoadFromFile();
    return;
  }
  RdmLogLine(std::string("save config to file ") + fileName);
  // Saved only after parsing, so an unreadable answer leaves the previous copy in place. The text
  // is kept as received here, which lets LoadFromFile use the same parser.
  RdmBase::SaveFile(fileName, *text);
  if (loadConfigFinish) loadConfigFinish(std::move(config));
}

void RdmConfigManager::LoadHttpFail(int64_t code, const std::string& errorMsg) {
  RdmLogLine("load http config error" + std::to_string(code) + " " + errorMsg);
  LoadFromFile();
}

// A copy that parses ends the attempt: no further request follows, even though the service failed.
void RdmConfigManager::LoadFromFile() {
  RdmLogLine(std::string("load config from file ") + fileName);
  std::optional<std::string> text = RdmBase::LoadFile(fileName);
  if (!text) {
    RdmLogLine("load from file error");
    LoadFailAndTryAgain();
    return;
  }
  std::shared_ptr<RdmConfig> config = RdmConfig::Parse(*text);
  if (!config) {
    RdmLogLine("parse file error");
    LoadFailAndTryAgain();
    return;
  }
  RdmLogLine("load from file success");
  if (loadConfigFinish) loadConfigFinish(std::move(config));
}

void RdmConfigManager::LoadFailAndTryAgain() {
  // Counts rounds, not waits: starting from 3, the first two failures leave 2 and 1 and schedule
  // another round, the third leaves 0 and gives up.
  --tryTimes;
  RdmLogLine("wait " + std::to_string(waitSeconds) + " seconds and try again. try times " + std::to_string(tryTimes));
  if (tryTimes >= 1) {
    // With the runner gone the retries end here, without a call to loadConfigFinish.
    if (engine::Component* owner = runner.Get()) owner->StartCoroutine(WaitThen(waitSeconds, _self));
    return;
  }
  RdmLogLine("load config fail with try all times");
  if (loadConfigFinish) loadConfigFinish(nullptr);
}

}  // namespace RdmNS
