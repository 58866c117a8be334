#pragma once
// One choose-four card: a face-up side with the reward's icon and value and a face-down side.
// A flip squeezes the card to zero width, swaps the sides and opens it again (0.3 s each).

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/rdm/CanShowResult.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class ChooseFourRewardBtnUI : public engine::Component {
 public:
  static constexpr float kFlipHalfSeconds = 0.3f;

  engine::Handle<engine::GameObject> lockContent;
  engine::Handle<engine::GameObject> rewardContent;
  engine::Handle<engine::Image> lockImage;
  engine::Handle<engine::Image> rewardItemImage;
  engine::Handle<engine::Text> rewardValue;
  engine::Handle<engine::Button> btn;

  // Shows the decision's icon and value; a refused decision (no currency) shows none.
  void SetResult(const RdmNS::CanShowResult& result);
  void ShowFace(bool faceUp);
  void Flip(std::function<void()> completion = {});
  void SetInteractable(bool interactable);

  bool IsRewardContent() const { return _isRewardContent; }
  const RdmNS::CanShowResult& Result() const { return _result; }

  static void Register(engine::TypeBuilder<ChooseFourRewardBtnUI>& t);
  std::string TypeName() const override { return "ChooseFourRewardBtnUI"; }

 private:
  bool _isRewardContent = true;
  RdmNS::CanShowResult _result;
};

}  // namespace reward
