#pragma once
// What the game sees of the ad mediation (reached through OrvelAd::Instance()).

#include <map>
#include <memory>
#include <string>

#include "sdk/orvel/OrvelAdTypes.h"
#include "sdk/orvel/OrvelConfig.h"

namespace OrvelNS {

class AdapterInterface {
 public:
  virtual ~AdapterInterface() = default;
  virtual std::string GetMediationType() const = 0;
  virtual std::string GetMediationVersion() const = 0;
  virtual void Init(const OrvelConfig& config) = 0;
  virtual void Update() = 0;  // per frame, from the facade
  virtual void SetOrvelRewardedVideoListener(std::shared_ptr<OrvelRewardedVideoListener> listener) = 0;
  virtual void SetOrvelInterstitialAdListener(std::shared_ptr<OrvelInterstitialAdListener> listener) = 0;
  virtual void SetOrvelBannerAdListener(std::shared_ptr<OrvelBannerAdListener> listener) = 0;
  virtual bool HasReward() const = 0;
  virtual void ShowReward(const std::string& adEntry) = 0;
  virtual bool HasInterstitial() const = 0;
  virtual void ShowInterstitial(const std::string& adEntry) = 0;
  virtual void ShowOrReShowBanner(BannerPos pos) = 0;
  virtual void HideBanner() = 0;
  virtual void RemoveBanner() = 0;
  virtual std::map<std::string, std::string> GetLoadingStatusSummary() const = 0;
};

class AdapterFactory {
 public:
  static std::unique_ptr<AdapterInterface> GetAdapter();
};

class OrvelAd {
 public:
  // The adapter, created on first use; lives for the run.
  static AdapterInterface& Instance();
  // Drops the adapter (a new app run in tests); the next Instance() makes a new one.
  static void Reset();
};

}  // namespace OrvelNS
