#pragma once
// One slot of the mode-1 lucky draw: the prize it pays pieces of, with its picture, its piece
// and its name. The panel gives slot i prize i of the list.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "reward/prize/PrizeConfig.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class LuckyDrawItemUI : public engine::Component {
 public:
  engine::Handle<engine::Image> prizeIconImage;
  engine::Handle<engine::Image> puzzleIconImage;
  engine::Handle<engine::Text> prizeNameText;
  std::optional<PrizeConfig> prizeConfig;  // set by the panel

  void UpdateInfo(const PrizeConfig& config);

  static void Register(engine::TypeBuilder<LuckyDrawItemUI>& t);
  std::string TypeName() const override { return "LuckyDrawItemUI"; }
};

}  // namespace reward
