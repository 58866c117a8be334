#pragma once
// A clickable widget: onClick runs when a press and release land on it without a drag, while
// it is interactable (a CanvasGroup above with interactable off also stops it).

#include "engine/scene/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

template <class T>
class TypeBuilder;

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  void OnPointerClick(PointerEventData& data) override;
  // Clicks from code (keyboard shortcuts, tests), with the same interactable check.
  void Press();

  static void Register(TypeBuilder<Button>& t);
  std::string TypeName() const override { return "Button"; }
};

}  // namespace engine
