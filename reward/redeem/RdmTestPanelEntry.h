#pragma once
// The developer's way into the reward test panel: a button that shows and hides it. The button
// exists only in builds with assertions (debug builds); elsewhere it removes itself.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class RdmTestPanelEntry : public engine::Component {
 public:
  engine::Handle<engine::GameObject> panel;

  void Toggle();
  static bool Available();

  static void Register(engine::TypeBuilder<RdmTestPanelEntry>& t);
  std::string TypeName() const override { return "RdmTestPanelEntry"; }

 private:
  void Awake() override;
};

}  // namespace reward
