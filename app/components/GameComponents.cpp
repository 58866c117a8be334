/*
 * Makes component types known before scenes load, through two lists of calls into the libraries'
 * own registration functions. When the game shows a loading screen it runs the short list, loads
 * that one scene, and then runs the full list before opening another; without that screen, and in
 * the content check, only the full list runs. Neither function keeps state of its own or reports a
 * result.
 */
#include "app/components/GameComponents.h"

#include "engine/audio/AudioComponents.h"
#include "engine/effects/EffectsComponents.h"
#include "engine/input/InputComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/BuiltinComponents.h"
#include "engine/tween/TweenShowcase.h"
#include "game/bonus/BonusComponents.h"
#include "game/levels/LevelScriptComponents.h"
#include "game/shell/ShellComponents.h"
#include "game/shell/controller/ControllerComponents.h"
#include "game/shell/services/ServicesComponents.h"
#include "game/toolkit/ToolkitComponents.h"
#include "game/toolkit/props/PropsComponents.h"
#include "platform/store/PurchaseButton.h"
#include "reward/currency/RewardCurrencyComponents.h"
#include "reward/currency/collect/RewardCollectComponents.h"
#include "reward/daily/DailyComponents.h"
#include "reward/prize/PrizeComponents.h"
#include "reward/prizedaily/PrizeDailyComponents.h"
#include "reward/redeem/RewardRedeemComponents.h"
#include "reward/tasks/TaskComponents.h"
#include "sdk/orvel/OrvelComponents.h"
#include "ui/PanelComponents.h"

namespace app {

// The loading scene is read before RegisterGameComponents has run, so a component type it names
// has to come from one of these calls.
void RegisterLoadingScreenComponents() {
  engine::RegisterSceneComponents();
  engine::RegisterTweenComponents();  // the UI and render types too
  game::RegisterLoadingComponents();
}

// The scene and tween types may already be registered for the loading screen, so their calls must
// bear repeating.
void RegisterGameComponents() {
  engine::RegisterSceneComponents();
  engine::RegisterTweenComponents();  // the UI, render and tween types too
  engine::RegisterPhysicsComponents();
  engine::RegisterInputComponents();
  engine::RegisterAudioComponents();
  engine::RegisterEffectsComponents();
  ui::RegisterPanelComponents();
  game::RegisterShellComponents();
  game::RegisterServicesComponents();
  game::RegisterToolkitComponents();
  OrvelNS::RegisterOrvelComponents();
  game::RegisterControllerComponents();
  game::RegisterBonusComponents();
  platform::RegisterStoreComponents();
  reward::RegisterRewardCurrencyComponents();
  reward::RegisterRewardCollectComponents();
  game::RegisterPropsComponents();
  reward::RegisterTaskComponents();
  Tarn::RegisterDailyComponents();
  reward::RegisterRewardRedeemComponents();
  game::RegisterLevelScriptComponents();
  reward::RegisterPrizeComponents();
  reward::RegisterPrizeDailyComponents();
}

}  // namespace app
