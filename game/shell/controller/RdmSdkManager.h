#pragma once
// The game's door to the reward mode, as far as the level flow needs it. Without a reward
// bridge the mode never opens, no reward panel is offered, and the plain pass panel shows after
// every level; a bridge that comes up with the scene installs itself through SetBridge and the
// same static surface then forwards to it.
//
// The component itself is the object that comes up with the game scene: at creation it shows
// the loading panel, as the bridge will.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "ui/CurrencyName.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

// The reward events the level flow and the bonus round raise; the bridge brings the full list.
enum class RdmEventName { FreePP, PassPP, PassAM, BoxPP1, BoxPP2, BoxPP3, BoxPP4, BoxPP5, BoxPP6, BoxAM1, BoxAM2 };

const char* RdmEventNameText(RdmEventName name);

class RdmSdkManager : public engine::Component {
 public:
  // True while the reward mode is open.
  static bool IsFxOpen();
  // Offers the reward of `eventName` in `currency` when the mode is open and the event pays;
  // `onRewardPanelHide` then runs when that panel closes. Returns whether a reward was granted
  // or offered; when false, `onRewardPanelHide` is dropped and never runs.
  static bool TryToShowRewardPanel(ui::CurrencyName currency, RdmEventName eventName,
                                   std::function<void()> onRewardPanelHide);

  // What a reward bridge answers in place of the closed mode. The event goes by its text.
  struct Bridge {
    std::function<bool()> isFxOpen;
    std::function<bool(ui::CurrencyName, const std::string& eventName, std::function<void()>)>
        tryToShowRewardPanel;
  };
  // Installs (or, with an empty Bridge, removes) the bridge the statics forward to.
  static void SetBridge(Bridge bridge);

  static void Register(engine::TypeBuilder<RdmSdkManager>& t);
  std::string TypeName() const override { return "RdmSdkManager"; }

 protected:
  void Awake() override;
};

}  // namespace game
