#pragma once
// The class-keyed panel registry: every UIPanel under the manager's object, found once when
// the scene's manager is created, handed out by concrete class.
//
//   UIManager::GetPanel<RdmCollectRewardPanel>().Show({...}).OnPanelHide(...);
//
// The key is the panel's concrete class, so ask for that exact class, not its companion.
// Panels added to the hierarchy after the registry was built are not found. Asking for a class
// that is not registered (absent, addToUIManager off, or no manager in the scene) is a
// programming error: the lookup throws MissingPanelError and no panel is returned.

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "ui/PanelClassName.h"
#include "ui/UIPanel.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace ui {

class MissingPanelError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

class UIManager : public engine::Component {
 public:
  // The registered manager; when none is alive, the scene's manager is found, initialised and
  // registered. Null when the scene has none.
  static UIManager* Instance();
  // Registers this manager and builds the registry, unless a live manager is registered.
  UIManager& Init();

  template <class T>
  static T& GetPanel() {
    return static_cast<T&>(Lookup(PanelClassName(typeid(T))));
  }
  template <class T>
  static T& ShowPanel() {
    T& panel = GetPanel<T>();
    panel.Show();
    return panel;
  }
  template <class T>
  static T& HidePanel() {
    T& panel = GetPanel<T>();
    panel.Hide();
    return panel;
  }

  // Every panel found under the manager, registered or not, in hierarchy order.
  const std::vector<engine::Handle<UIPanel>>& Panels() const { return _panels; }

  void Awake() override;

  static void Register(engine::TypeBuilder<UIManager>& t);
  std::string TypeName() const override { return "UIManager"; }

 private:
  static UIPanel& Lookup(const std::string& className);

  std::vector<engine::Handle<UIPanel>> _panels;
  std::map<std::string, engine::Handle<UIPanel>> _panelDict;
  static engine::Handle<UIManager> _instance;
};

// The static conveniences of a registered panel class:
//
//   class RdmWalletPanel : public RdmWalletPanelComponents, public ui::RegisteredPanel<RdmWalletPanel> { ... };
//   RdmWalletPanel::ShowPanel({CurrencyName::PayPal}).OnPanelHide(...);
template <class Self>
struct RegisteredPanel {
  static Self& Panel() { return UIManager::GetPanel<Self>(); }
  static UIPanel& ShowPanel(std::vector<std::any> args = {}) { return Panel().Show(std::move(args)); }
  static UIPanel& HidePanel() { return Panel().Hide(); }
};

}  // namespace ui
