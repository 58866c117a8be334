#pragma once
// Keeps stacked modal panels tidy: of the open modal panels under this object (its children and
// their children, in drawing order), only the topmost shows; those beneath it are hidden through
// a canvas group of their own until they are on top again, so no ribbon or close button of a
// lower panel peeks out around the upper one. A modal panel is one with a child named "Black"
// (its dimmed backdrop); it is open while it and its backdrop are active.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
template <class T>
class TypeBuilder;
class GameObject;
}  // namespace engine

namespace ui {

class ModalStack : public engine::Component {
 public:
  // The open modal panels in drawing order (the last one is on top).
  std::vector<engine::GameObject*> OpenModals() const;
  // Applies the rule now (it also runs after every frame's updates).
  void Apply();

  static void Register(engine::TypeBuilder<ModalStack>& t);
  std::string TypeName() const override { return "ModalStack"; }

 private:
  void LateUpdate() override;
  engine::CanvasGroup& GroupOf(engine::GameObject& panel);

  struct Hidden {
    engine::Handle<engine::GameObject> panel;
    engine::Handle<engine::CanvasGroup> group;
  };
  std::vector<Hidden> _groups;
};

}  // namespace ui
