#pragma once
// One prize row of the multi-prize centre: picture, name, progress bar and "{current}/{target}",
// and a redeem button that shows "Redeem" once the balance reaches the target, "Redeemed" (off,
// bar full) once the prize's currency was redeemed, and is hidden otherwise.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "reward/prize/PrizeConfig.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class PrizeProgressUI : public engine::Component {
 public:
  engine::Handle<engine::Image> prizeIcon;
  engine::Handle<engine::Text> prizeName;
  engine::Handle<engine::Image> progressFill;
  engine::Handle<engine::Text> progressText;
  engine::Handle<engine::Button> redeemBtn;
  engine::Handle<engine::Text> redeemBtnText;

  PrizeProgressUI* UpdateInfo(const PrizeConfig& config);
  // Redeems the row's prize through the address panel and the service; refreshes the row.
  void OnRedeemBtnClick();

  const std::optional<PrizeConfig>& Prize() const { return _prizeConfig; }

  static void Register(engine::TypeBuilder<PrizeProgressUI>& t);
  std::string TypeName() const override { return "PrizeProgressUI"; }
  void Awake() override;

 private:
  std::optional<PrizeConfig> _prizeConfig;
};

}  // namespace reward
