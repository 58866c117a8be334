#pragma once
// The rewarded video the single-prize centre's feeds are paid with (placement "wheel").
// `paid` runs only once the video has paid out; without the ad service nothing happens.

#include <functional>

namespace reward {

void ShowWheelVideo(std::function<void()> paid);

}  // namespace reward
