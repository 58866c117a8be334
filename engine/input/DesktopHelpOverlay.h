#pragma once
// The in-game help for the desktop substitutes of phone input: a small "F1" hint in a corner
// and, while toggled on with F1, a panel listing every substitute key (DesktopInput.h). It
// lives on its own canvas above everything and survives scene loads.

#include "engine/core/Component.h"

namespace engine {

class Engine;
class GameObject;

class DesktopHelpOverlay : public Component {
 public:
  bool IsShown() const;
  void SetShown(bool shown);
  std::string TypeName() const override { return "DesktopHelpOverlay"; }

 protected:
  void Update() override;
};

// Creates the overlay (once per engine) and returns its root object.
GameObject* InstallDesktopHelp(Engine& engine);

}  // namespace engine
