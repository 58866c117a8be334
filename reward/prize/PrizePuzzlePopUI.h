#pragma once
// A puzzle-piece pop-up of the multi-prize centre: shows a prize and its piece; its claim button
// plays a rewarded video and then pays pieces of the prize (its own currency and event), shown
// first in CollectPrizePanel on the old balance.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "reward/prize/PrizeConfig.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class PrizePuzzlePopUI : public engine::Component {
 public:
  engine::Handle<engine::Image> prizeIcon;
  engine::Handle<engine::Image> puzzleIcon;
  engine::Handle<engine::Button> claimBtn;

  void UpdateInfo(const PrizeConfig& config);
  // A refused decision logs its reason and plays nothing; a video that pays out pays once.
  void OnClaimBtnClick();

  const std::optional<PrizeConfig>& Prize() const { return _prizeConfig; }

  static void Register(engine::TypeBuilder<PrizePuzzlePopUI>& t);
  std::string TypeName() const override { return "PrizePuzzlePopUI"; }
  void Awake() override;

 private:
  std::optional<PrizeConfig> _prizeConfig;
};

}  // namespace reward
