#pragma once
// The vocabulary shared by the ad adapter and the game: positions, loading states, ad types,
// the details of a shown ad, and the listener interfaces the game implements. Game listeners
// are called on the main thread, one frame after the ad network's event.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace OrvelNS {

enum class BannerPos : int32_t { TOP = 0, BOTTOM = 1 };
enum class LoadingStatus : int32_t { LOADING = 0, SUCCESS = 1, FAILED = 2, UNKNOW = 3 };
enum class OrvelAdType : int32_t { reward = 0, interstitial = 1, banner = 2 };

const char* OrvelAdTypeName(OrvelAdType type);
const char* LoadingStatusName(LoadingStatus status);

struct OrvelMediation {
  static constexpr const char* TYPE = "quill";
  static constexpr const char* VERSION = "v3-quill-v20210315";
};

class CallbackInfo {
 public:
  virtual ~CallbackInfo() = default;
  virtual std::string GetNetworkFirmId() const = 0;
  virtual std::string GetNetworkPlacement() const = 0;
  virtual std::string GetAdSourceId() const = 0;
  virtual std::map<std::string, std::string> GetAdditionInfo() const = 0;
};

// Shared so a callback can hand the same details to the log and to the game a frame later.
using CallbackInfoPtr = std::shared_ptr<const CallbackInfo>;

class OrvelRewardedVideoListener {
 public:
  virtual ~OrvelRewardedVideoListener() = default;
  virtual void onRewardedVideoAdPlayStart(const std::string& unitId, CallbackInfoPtr callbackInfo) = 0;
  virtual void onRewardedVideoAdPlayFail(const std::string& unitId, const std::string& code, const std::string& message) = 0;
  virtual void onRewardedVideoAdPlayClosed(const std::string& unitId, bool isReward, CallbackInfoPtr callbackInfo) = 0;
  virtual void onRewardedVideoAdPlayClicked(const std::string& unitId, CallbackInfoPtr callbackInfo) = 0;
};

class OrvelInterstitialAdListener {
 public:
  virtual ~OrvelInterstitialAdListener() = default;
  virtual void onInterstitialAdShow(const std::string& unitId, CallbackInfoPtr callbackInfo) = 0;
  virtual void onInterstitialAdClose(const std::string& unitId, CallbackInfoPtr callbackInfo) = 0;
  virtual void onInterstitialAdClick(const std::string& unitId, CallbackInfoPtr callbackInfo) = 0;
};

class OrvelBannerAdListener {
 public:
  virtual ~OrvelBannerAdListener() = default;
  virtual void onAdImpress(const std::string& unitId, CallbackInfoPtr callbackInfo) = 0;
  virtual void onAdClick(const std::string& unitId, CallbackInfoPtr callbackInfo) = 0;
};

}  // namespace OrvelNS
