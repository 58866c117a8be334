/*
 * Makes the component types of the game screen known to the scene type registry, in two sets. The
 * small set serves the loading screen; the full set registers the small one first and then adds
 * the shell, ad and controller types.
 */
#include "game/shell/controller/ControllerComponents.h"

#include "engine/scene/TypeBuilder.h"
#include "engine/scene/TypeRegistry.h"
#include "game/shell/ShellComponents.h"
#include "game/shell/UiText.h"
#include "game/shell/controller/LoadingPanel.h"
#include "game/shell/controller/OrgUIManager.h"
#include "game/shell/controller/PurchaseManager.h"
#include "game/shell/controller/RateBoxUI.h"
#include "game/shell/controller/RateManager.h"
#include "game/shell/controller/RdmSdkManager.h"
#include "game/shell/controller/SmallComponents.h"
#include "sdk/orvel/OrvelComponents.h"
#include "ui/PanelComponents.h"

namespace game {

void RegisterLoadingComponents() {
  ui::RegisterPanelComponents();
  InstallUiTextResolver();
  engine::RegisterType<LoadingPanel>("LoadingPanel");
}

void RegisterControllerComponents() {
  RegisterLoadingComponents();
  RegisterShellComponents();
  OrvelNS::RegisterOrvelComponents();  // the scene carries the ad service
  // OrgUIManager is the first type registered below, so finding it means an earlier call has been
  // here and the block is skipped. Keep it in this block, or the test no longer tells. The three
  // calls above run again on a repeated call.
  if (engine::TypeRegistry::Instance().Find(typeid(OrgUIManager))) return;
  engine::RegisterEnum<BoxStyle>("BoxStyle",
                                 {{"Style1", BoxStyle::Style1}, {"Style2", BoxStyle::Style2}, {"Style3", BoxStyle::Style3}});
  engine::RegisterType<OrgUIManager>("OrgUIManager");
  engine::RegisterType<RdmSdkManager>("RdmSdkManager");
  engine::RegisterType<RateManager>("RateManager");
  engine::RegisterType<RateBoxUI>("RateBoxUI");
  engine::RegisterType<RateBtnUI>("RateBtnUI");
  engine::RegisterType<PurchaseManager>("PurchaseManager");
  engine::RegisterType<MergePanel>("MergePanel");
  engine::RegisterType<ADTimeLimitBtn>("ADTimeLimitBtn");
  engine::RegisterType<Test>("Test");
  engine::RegisterType<VersionLabel>("VersionLabel");
}

}  // namespace game
