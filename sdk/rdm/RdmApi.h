#pragma once
// The game's door into the reward-rules SDK. Every operation reaches the running RdmSdk
// object; without one, getters answer 0 (or nothing) and actions do nothing.

#include "sdk/rdm/CanShowResult.h"
#include "sdk/rdm/RdmBase.h"
#include "sdk/rdm/RdmCallbackManager.h"
#include "sdk/rdm/RdmSdk.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Component;
}

namespace RdmNS {

using GetTimestampSuccess = std::function<void(int32_t timestamp)>;
using GetTimestampFail = std::function<void(int64_t code, const std::string& errorMsg)>;

class RdmApi {
 public:
  static constexpr const char* kNotInitReason = "rdmsdk is not init";
  static constexpr const char* kNoPopManagerReason = "rdmPopManager is null";

  // Only the first call of a run loads anything; later calls only replace the callbacks.
  static void Init(const InitInfo& initInfo, OpenRdmSuccess success, OpenRdmFail fail);
  static RdmStatus GetRdmStatus();
  // Server time in whole seconds (milliseconds dropped). One pair of callbacks is kept: a second
  // request before the first answer takes over the first answer too.
  static void GetTimestampFromNetwork(engine::Component* runner, GetTimestampSuccess gts, GetTimestampFail gtf);

  static CanShowResult ShowCollectWithEvent(const std::string& currency, const std::string& name);
  // Adds a collected result to the counters and flushes them.
  static void CollectCash(const CanShowResult& result);
  static void AddCashWithType(CoinRuleType coinRuleType, const std::string& currency, float value);
  static float GetCash(const std::string& currency);
  static int GetDayActive();
  static void SetLevel(int level);
  static int GetLevel();
  static void SetTollgate(int level);
  static int GetTollgate();
  static void IncShowAdNumber();
  static int GetShowAdNumber();

  // No value unless the reward mode is open.
  static std::optional<std::vector<std::string>> GetAllCurrency();
  // The configuration's own list (valid for the run); null unless open and the currency is known.
  static const std::vector<RdmItem>* GetAllItems(const std::string& currency);
  static const RdmItem* GetRdmItemByIndex(const std::string& currency, int index);

  // Ignored (no callback at all) unless the reward mode is open.
  static void SendReviewByItem(const std::string& email, const std::string& account, const RdmItem& item,
                               ReviewSuccessDelegate success, ReviewFailDelegate fail);
  static void SendReviewWithAllAmount(const std::string& email, const std::string& account,
                                      const std::string& currency, ReviewSuccessDelegate success,
                                      ReviewFailDelegate fail);
};

}  // namespace RdmNS
