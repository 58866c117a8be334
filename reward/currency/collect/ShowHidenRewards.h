#pragma once
// Hidden reward buttons inside a level: a PayPal and an Amazon button (either may be absent)
// that appear two seconds after the level becomes active, only while the reward mode is open,
// and pay a level reward through the reward bridge. A button hides once its collect panel was
// shown and closed.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class ShowHidenRewards : public engine::Component {
 public:
  static constexpr float kShowDelay = 2.0f;

  engine::Handle<engine::Button> ppBtn;
  engine::Handle<engine::Button> amazonBtn;
  bool isLevel2 = false;
  bool isSelfShowPP = false;
  bool isSelfShowAmazon = false;

  void _ShowAll();
  void _ShowPP();
  void _ShowAmazon();
  void onPPBtnClk();
  void onAmazonBtnClk();

  static void Register(engine::TypeBuilder<ShowHidenRewards>& t);
  std::string TypeName() const override { return "ShowHidenRewards"; }

 private:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  static void SetShown(engine::Handle<engine::Button>& button, bool shown);
};

}  // namespace reward
