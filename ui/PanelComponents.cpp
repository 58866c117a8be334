/*
 * Makes the panel framework's components and the CurrencyName enum known to the engine's type
 * registry by name, as one batch guarded against running twice.
 */
#include "ui/PanelComponents.h"

#include "engine/scene/TypeBuilder.h"
#include "engine/scene/TypeRegistry.h"
#include "ui/ModalStack.h"
#include "ui/RdmReusePanelManager.h"
#include "ui/UIJumpTween.h"
#include "ui/UIManager.h"
#include "ui/UIPanelMarkers.h"

namespace ui {

void UIPanelScriptNameSet::Register(engine::TypeBuilder<UIPanelScriptNameSet>& t) {
  t.Field("scriptName", &UIPanelScriptNameSet::scriptName);
}

void RegisterPanelComponents() {
  // UIPanel stands for the whole batch: finding it skips the enum and the other types too.
  // Registering UIPanel elsewhere beforehand would therefore leave the rest unregistered.
  if (engine::TypeRegistry::Instance().Find(typeid(UIPanel))) return;
  engine::RegisterEnum<CurrencyName>(
      "CurrencyName",
      {{"PayPal", CurrencyName::PayPal}, {"Amazon", CurrencyName::Amazon}, {"iPhone12", CurrencyName::iPhone12}});
  engine::RegisterType<UIPanel>("UIPanel");
  engine::RegisterType<UIManager>("UIManager");
  engine::RegisterType<RdmReUsePanelMark>("RdmReUsePanelMark");
  engine::RegisterType<RdmReusePanelManager>("RdmReusePanelManager");
  engine::RegisterType<UIJumpTween>("UIJumpTween");
  engine::RegisterType<UIPanelScriptNameSet>("UIPanelScriptNameSet");
  engine::RegisterType<UIPanelIgnoreComponent>("UIPanelIgnoreComponent");
  engine::RegisterType<ModalStack>("ModalStack");
}

}  // namespace ui
