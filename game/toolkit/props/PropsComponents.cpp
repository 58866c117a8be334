/*
 * Makes this toolkit's enums and component types known to the engine by name. A single function
 * does it in stages: the UI, physics, effects and services registrations run first, then the two
 * particle layers are requested, then come the enums and last the components. A new component of
 * this toolkit needs its include and a RegisterType line here.
 */
#include "game/toolkit/props/PropsComponents.h"

#include "engine/effects/EffectsComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/UiComponents.h"
#include "game/shell/services/ServicesComponents.h"
#include "game/toolkit/props/AnimatorSet.h"
#include "game/toolkit/props/CameraShake.h"
#include "game/toolkit/props/ChangePos.h"
#include "game/toolkit/props/ChangeSiblingIndex.h"
#include "game/toolkit/props/ChangeTextColor.h"
#include "game/toolkit/props/Coin.h"
#include "game/toolkit/props/Coins.h"
#include "game/toolkit/props/ControlCharaMove.h"
#include "game/toolkit/props/FlowLight.h"
#include "game/toolkit/props/GradientPin.h"
#include "game/toolkit/props/People.h"
#include "game/toolkit/props/ShakeButton.h"
#include "game/toolkit/props/TriggerEvent.h"
#include "game/toolkit/props/Water.h"
#include "game/toolkit/props/WaterCameraSet.h"
#include "game/toolkit/props/WaterManager.h"

namespace game {

void RegisterPropsComponents() {
  engine::RegisterUiComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterEffectsComponents();
  RegisterServicesComponents();
  // The particle layers have fixed indexes from the start, whatever loads first.
  engine::PhysicsLayers::NameToLayer(WaterManager::kWaterLayer);
  // The returned indexes are ignored; the calls matter for their effect and their order, water
  // before rock, which should stay the same.
  engine::PhysicsLayers::NameToLayer(WaterManager::kRockLayer);
  // The names are spelled out by hand, so a value added to PeopleType needs an entry here too. The
  // enums come before People, whose peopleType and curStatus fields use them.
  engine::RegisterEnum<PeopleType>(
      "PeopleType",
      {{"Chara", PeopleType::Chara}, {"Enemy", PeopleType::Enemy}, {"Target", PeopleType::Target}});
  // Registered as "PeopleStatus", not under its C++ name Status, so changing either name does not
  // change the other.
  engine::RegisterEnum<Status>("PeopleStatus", {{"Idle", Status::Idle},
                                                {"WalkLeft", Status::WalkLeft},
                                                {"WalkRight", Status::WalkRight},
                                                {"None", Status::None}});
  engine::RegisterEnum<WaterType>("WaterType", {{"rock", WaterType::rock}, {"water", WaterType::water}});
  // For types such as People, Coin and FlowLight the string equals what their TypeName() returns;
  // keep the two the same when renaming one.
  engine::RegisterType<AnimatorSet>("AnimatorSet");
  engine::RegisterType<People>("People");
  engine::RegisterType<Water>("Water");
  engine::RegisterType<WaterManager>("WaterManager");
  engine::RegisterType<Coin>("Coin");
  engine::RegisterType<Coins>("Coins");
  engine::RegisterType<GradientPin>("GradientPin");
  engine::RegisterType<FlowLight>("FlowLight");
  engine::RegisterType<ShakeButton>("ShakeButton");
  engine::RegisterType<CameraShake>("CameraShake");
  engine::RegisterType<WaterCameraSet>("WaterCameraSet");
  engine::RegisterType<ControlCharaMove>("ControlCharaMove");
  engine::RegisterType<ChangePos>("ChangePos");
  engine::RegisterType<ChangeSiblingIndex>("ChangeSiblingIndex");
  engine::RegisterType<ChangeTextColor>("ChangeTextColor");
  engine::RegisterType<TriggerEvent>("TriggerEvent");
  // Ball and Char_red have no include named after them above; their declarations arrive through
  // one of the other headers, so removing an include that looks unneeded can break these lines.
  engine::RegisterType<Ball>("Ball");
  engine::RegisterType<Char_red>("Char_red");
}

}  // namespace game
