/*
 * Items wait in a bounded queue until UpdateSend, called each frame, finds the cool-down below
 * zero and the network up. A batch is then taken out, turned into JSON together with the session
 * record and posted with retries, and the end of the upload shortens the cool-down.
 */
#include "sdk/orvel/OrvelAnalytics.h"

#include <nlohmann/json.hpp>

#include "engine/core/LogMask.h"
#include "engine/core/Time.h"
#include "sdk/orvel/Orvel.h"
#include "sdk/orvel/OrvelBase.h"

namespace OrvelNS {

OrvelAnalytics OrvelAnalytics::instance;

bool OrvelAnalytics::AddLog(OrvelLogItem item) {
  return queues.TryEnqueue(std::move(item), maxQueueSize);
}

void OrvelAnalytics::UpdateSend(engine::Component& runner) {
  // With 0.5 s frames, the initial 3.0 reaches -0.5 on the seventh call, and the eighth sends.
  if (sendCoolDown >= 0.0f) {
    sendCoolDown -= runner.GetTime().DeltaTime();
    return;
  }
  if (queues.Count() > 0 && OrvelBase::IsNetworkOk()) SendOneBatch(runner);
  // The wait restarts even when nothing was sent; while offline the items simply stay queued.
  sendCoolDown = COOL_DOWN;
}

void OrvelAnalytics::SendOneBatch(engine::Component& runner) {
  // The batch leaves the queue before the upload, so 250 items go as 100, 100 and 50.
  std::vector<OrvelLogItem> batch = queues.TakeFront(static_cast<size_t>(maxBatchSize));
  if (!batch.empty()) SendHttp(runner, batch);
}

std::string OrvelAnalytics::BuildBody(const std::vector<OrvelLogItem>& batch, const StaticInfo* info) {
  nlohmann::ordered_json logs = nlohmann::ordered_json::array();
  for (const auto& item : batch) {
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    for (auto& [k, v] : item.ToMap(info)) record[k] = v;
    logs.push_back(std::move(record));
  }
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["__logs__"] = std::move(logs);
  // Invalid UTF-8 is replaced rather than making dump throw.
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void OrvelAnalytics::SendHttp(engine::Component& runner, const std::vector<OrvelLogItem>& batch) {
  const StaticInfo* info = Orvel::instance ? &Orvel::instance->GetStaticInfo() : nullptr;
  HttpBean bean;
  bean.method = HttpMethod::POSTJSON;
  bean.url = postUrl;
  bean.rawbody = BuildBody(batch, info);
  // This is the size in bytes, taken before the bean is moved away.
  const std::string length = std::to_string(bean.rawbody.size());
  // Records carry device and advertising ids: the line shows them masked.
  if (OrvelBase::debug) OrvelBase::Log(postUrl + " " + engine::MaskPersonalJson(bean.rawbody) + " " + length);
  bean.headers = std::map<std::string, std::string>{
      {"Content-Type", "application/json;charset=utf-8"},
      {"x-log-apiversion", "0.6.0"},
      {"x-log-bodyrawsize", length},
  };
  ++_inFlight;
  OrvelBase::HttpSendWithRetry(
      runner, std::move(bean), 3, 5.0f,
      [](const std::string&) {
        OrvelBase::Log("send log success");
        return true;
      },
      [](int64_t, const std::string&) { OrvelBase::Log("send log fail"); },
      [this](bool) {
        --_inFlight;
        // A negative value lets the next UpdateSend send at once.
        sendCoolDown = -1.0f;
      });
}

std::string OrvelAnalytics::ApplySettings(const std::string& text) {
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object())
    return std::string(kSettingsFile) + ": expected a JSON object with \"postUrl\" and \"chnPostUrl\"";
  // Both URLs are checked on copies, so a valid postUrl beside an invalid chnPostUrl changes
  // neither. A missing key keeps its current value.
  std::string primary = postUrl, alternative = chnPostUrl;
  for (auto [key, target] :
       {std::pair<const char*, std::string*>{"postUrl", &primary}, {"chnPostUrl", &alternative}}) {
    auto it = json.find(key);
    if (it == json.end()) continue;
    if (!it->is_string() ||
        (it->get<std::string>().rfind("http://", 0) != 0 && it->get<std::string>().rfind("https://", 0) != 0))
      return std::string(kSettingsFile) + ": \"" + key + "\": expected an http:// or https:// URL, got " +
             it->dump();
    *target = it->get<std::string>();
  }
  postUrl = primary;
  chnPostUrl = alternative;
  return {};
}

void OrvelAnalytics::Reset() {
  queues.Clear();
  maxBatchSize = 100;
  maxQueueSize = 1000;
  sendCoolDown = 3.0f;
  postUrl = kDefaultPostUrl;
  chnPostUrl = kDefaultPostUrl;
  _inFlight = 0;
}

}  // namespace OrvelNS
