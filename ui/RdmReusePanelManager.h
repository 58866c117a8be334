#pragma once
// Panels kept once per currency (collect, wallet detail, redeem-card detail...), keyed by
// concrete class and currency. The map is built when the manager is created, from the
// RdmReUsePanelMark components under its object (inactive ones included); copies added later
// are not found.
//
//   auto& panel = static_cast<RdmCollectRewardPanel&>(
//       RdmReusePanelManager::GetPanel<RdmCollectRewardPanel>(CurrencyName::Amazon));
//
// A class or currency without a copy is a programming error (MissingPanelError). A second copy
// of the same class and currency is a scene error: it is refused with a logged error and the
// first copy stays.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "ui/CurrencyName.h"
#include "ui/PanelClassName.h"
#include "ui/RdmReUsePanelMark.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace ui {

class RdmReusePanelManager : public engine::Component {
 public:
  static engine::Handle<RdmReusePanelManager> Instance;

  template <class T>
  static UIPanel& GetPanel(CurrencyName currencyName) {
    return Lookup(PanelClassName(typeid(T)), currencyName);
  }
  // Whether any copy of class T, of whatever currency, is showing.
  template <class T>
  static bool IsPanelShowing() {
    return AnyShowing(PanelClassName(typeid(T)));
  }

  const std::vector<engine::Handle<RdmReUsePanelMark>>& Marks() const { return _panels; }

  void Awake() override;

  static void Register(engine::TypeBuilder<RdmReusePanelManager>& t);
  std::string TypeName() const override { return "RdmReusePanelManager"; }

 private:
  static UIPanel& Lookup(const std::string& className, CurrencyName currency);
  static bool AnyShowing(const std::string& className);

  std::vector<engine::Handle<RdmReUsePanelMark>> _panels;
  std::map<std::string, std::map<CurrencyName, engine::Handle<UIPanel>>> _panelDict;
};

}  // namespace ui
