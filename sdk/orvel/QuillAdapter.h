#pragma once
// The adapter over the ad network, with one controller per ad kind. Each controller keeps one ad
// loaded: it reloads after every show and retries a failed load after 2, 4, 8, 16, 32 and then
// 64 s of game time (the wait is a routine queued on the main thread).
//
// The network's events arrive on its worker thread; the controllers' fields they touch are
// atomics. Everything else is main-thread code.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/AdNetwork.h"
#include "sdk/orvel/AdapterInterface.h"
#include "sdk/orvel/BaseListeners.h"

namespace OrvelNS {

// Details of an ad from the network's ad information for the unit.
class QuillCallback : public CallbackInfo {
 public:
  QuillCallback(std::string unitId, std::string networkName)
      : _unitId(std::move(unitId)), _networkName(std::move(networkName)) {}
  static CallbackInfoPtr For(const platform::AdNetwork& network, const std::string& unitId);

  std::string GetNetworkFirmId() const override { return _networkName; }
  std::string GetNetworkPlacement() const override { return ""; }
  std::string GetAdSourceId() const override { return _unitId; }
  std::map<std::string, std::string> GetAdditionInfo() const override { return {}; }

 private:
  std::string _unitId;
  std::string _networkName;
};

// The wait before retry `attempt` (1 for the first failure): 2^min(6, attempt) seconds.
double RetryDelaySeconds(int attempt);

class QuillRewardController {
 public:
  explicit QuillRewardController(platform::AdNetwork& network);
  ~QuillRewardController();

  std::atomic<bool> hasInit{false};
  std::string placementId;  // written once, before hasInit
  BaseRewardListener listener;
  std::atomic<int> retryAttempt{0};
  std::atomic<bool> isReward{false};

  // Takes `unit` when it has at least 4 characters: set up, first load.
  void Init(const std::string& unit);
  void LoadReward();
  bool HasReward() const;
  void ShowReward(const std::string& adEntry);

 private:
  platform::AdNetwork& _network;
  uint64_t _subscription = 0;
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

class QuillInterController {
 public:
  explicit QuillInterController(platform::AdNetwork& network);
  ~QuillInterController();

  std::atomic<bool> hasInit{false};
  std::string placementId;
  BaseIntersitialListener listener;
  std::atomic<int> retryAttempt{0};

  void Init(const std::string& unit);
  void LoadInter();
  bool HasInterstitial() const;
  void ShowInterstitial(const std::string& adEntry);

 private:
  platform::AdNetwork& _network;
  uint64_t _subscription = 0;
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

class QuillBannerController {
 public:
  explicit QuillBannerController(platform::AdNetwork& network);
  ~QuillBannerController();

  std::string placementId;
  BaseBannerListener listener;
  std::atomic<bool> hasInit{false};
  bool canShow = false;  // never set: a loaded banner waits for ShowOrReShowBanner
  BannerPos lastPos = BannerPos::BOTTOM;

  void Init(const std::string& unit);
  // The position is not used: the banner stays at the bottom, where it was created.
  void ShowOrReShowBanner(BannerPos pos);
  void HideBanner();
  void RemoveBanner();
  LoadingStatus GetLoadingStatus() const { return LoadingStatus::SUCCESS; }

 private:
  platform::AdNetwork& _network;
  uint64_t _subscription = 0;
  // A show asked for before the network finished initialising; Init honours it, so the banner
  // the game shows at start appears once the unit exists.
  std::atomic<bool> _showRequested{false};
};

class QuillAdapter : public AdapterInterface {
 public:
  explicit QuillAdapter(platform::AdNetwork& network);
  ~QuillAdapter() override;

  QuillRewardController rewardCon;
  QuillInterController interCon;
  QuillBannerController bannerCon;

  std::string GetMediationType() const override { return OrvelMediation::TYPE; }
  std::string GetMediationVersion() const override { return OrvelMediation::VERSION; }
  void Init(const OrvelConfig& config) override;
  void Update() override {}
  void SetOrvelRewardedVideoListener(std::shared_ptr<OrvelRewardedVideoListener> l) override {
    rewardCon.listener.SetListener(std::move(l));
  }
  void SetOrvelInterstitialAdListener(std::shared_ptr<OrvelInterstitialAdListener> l) override {
    interCon.listener.SetListener(std::move(l));
  }
  void SetOrvelBannerAdListener(std::shared_ptr<OrvelBannerAdListener> l) override {
    bannerCon.listener.SetListener(std::move(l));
  }
  bool HasReward() const override { return rewardCon.HasReward(); }
  void ShowReward(const std::string& adEntry) override { rewardCon.ShowReward(adEntry); }
  bool HasInterstitial() const override { return interCon.HasInterstitial(); }
  void ShowInterstitial(const std::string& adEntry) override { interCon.ShowInterstitial(adEntry); }
  void ShowOrReShowBanner(BannerPos pos) override { bannerCon.ShowOrReShowBanner(pos); }
  void HideBanner() override { bannerCon.HideBanner(); }
  void RemoveBanner() override { bannerCon.RemoveBanner(); }
  std::map<std::string, std::string> GetLoadingStatusSummary() const override;

 private:
  void OnInitialized(const OrvelConfig& config);

  platform::AdNetwork& _network;
  uint64_t _subscription = 0;
};

}  // namespace OrvelNS
