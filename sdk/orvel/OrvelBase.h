#pragma once
// Small static services of the ads-and-analytics SDK: the debug switch and the "ss:" log, time,
// delayed calls, reading the streaming assets, the network check and HTTP.
//
// The debug switch also governs the reward-rules SDK's "rdm:" lines; connect it once at
// start-up with RdmLogSwitch::SetSource([] { return OrvelNS::OrvelBase::debug.load(); }).

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "sdk/orvel/OrvelHttp.h"

namespace OrvelNS {

class OrvelBase {
 public:
  // Read from any thread (the log pipeline and the ad events log from worker threads).
  static inline std::atomic<bool> debug{false};
  static constexpr std::string_view prefix = "ss:";

  // Written only while `debug` is on.
  static void Log(std::string_view s);
  static void Log(std::string_view s, std::string_view error);

  // Unix time in whole seconds (UTC). Tests may replace the clock; an empty function restores it.
  static int64_t GetTimestamp();
  static void SetTimestampSource(std::function<int64_t()> source);

  // A routine on `runner` that waits `seconds` of game time, then calls `run`. Nothing runs when
  // the runner is destroyed or deactivated first.
  static void DelayRun(engine::Component& runner, double seconds, std::function<void()> run);

  // A routine on `runner`: the text of `fileName` in the streaming assets goes to `callback`
  // (the empty text when it cannot be read). A folder given as a URL ("://") is fetched.
  static void ReadStreamAssetsFile(engine::Component& runner, const std::string& fileName,
                                   std::function<void(std::string)> callback);

  static bool IsNetworkOk();

  template <class T>
  static T NullOr(const std::optional<T>& a, T dv) {
    return a ? *a : std::move(dv);
  }

  // One request as a routine on `runner`; time limit 5 seconds. An HTTP answer with an error
  // status (400 and above) or no answer at all calls `fail` with the status (0 when none).
  static void HttpSend(engine::Component& runner, HttpBean bean, HttpSuccess success, HttpFail fail);
  static void HttpSendWithRetry(engine::Component& runner, HttpBean bean, int retryTimes, float retryInterval,
                                std::function<bool(const std::string&)> success, HttpFail fail,
                                std::function<void(bool)> last);

  // Where ReadStreamAssetsFile looks: the shared streaming assets unless a test set a folder
  // (a path or a URL). Empty restores the default.
  static void SetStreamingAssetsRoot(std::string root);
  static std::string StreamingAssetsRoot();
};

}  // namespace OrvelNS
