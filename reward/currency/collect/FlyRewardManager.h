#pragma once
// Sends the flying reward item across the screen every 30 seconds while the reward mode is
// open; the count starts again whenever a collect panel or the choose-four panel is showing.
// Also holds the choose-four slots (`dataList`, scene data).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "reward/currency/collect/ChooseFourRewardData.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class FlyRewardManager : public engine::Component {
 public:
  static constexpr float kShowFlySeconds = 30.0f;

  float showFlyTimer = 0.0f;
  std::vector<ChooseFourRewardData> dataList;

  static FlyRewardManager* Instance();

  static void Register(engine::TypeBuilder<FlyRewardManager>& t);
  std::string TypeName() const override { return "FlyRewardManager"; }

 private:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  static engine::Handle<FlyRewardManager> _instance;
};

}  // namespace reward
