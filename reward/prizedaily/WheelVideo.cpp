/*
 * Moves the payout callback into the ad service; with no service it logs a warning and drops the
 * callback without running it.
 */
#include "reward/prizedaily/WheelVideo.h"

#include "engine/core/Log.h"
#include "sdk/orvel/RdmSdkAdvertisement.h"

namespace reward {

void ShowWheelVideo(std::function<void()> paid) {
  OrvelNS::RdmSdkAdvertisement* ads = OrvelNS::RdmSdkAdvertisement::instance;
  if (ads == nullptr) {
    engine::Log::Warning("prize centre: no ad service; the video is not shown");
    return;
  }
  ads->ShowRewardVideo("wheel", std::move(paid));
}

}  // namespace reward
