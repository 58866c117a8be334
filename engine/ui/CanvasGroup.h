#pragma once
// Fades and gates a whole UI subtree: alpha multiplies into every graphic below, interactable
// off disables the Selectables below, blocksRaycasts off makes the subtree transparent to the
// pointer. ignoreParentGroups starts a fresh chain at this group.

#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  static void Register(TypeBuilder<CanvasGroup>& t);
  std::string TypeName() const override { return "CanvasGroup"; }
};

// False when an enabled CanvasGroup on `object` or above (up to one ignoring its parents)
// has interactable off.
bool GroupsAllowInteraction(const GameObject& object);

}  // namespace engine
