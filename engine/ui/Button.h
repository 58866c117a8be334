#pragma once
// A clickable widget: onClick runs when a press and release land on it without a drag, while
// it is interactable (a CanvasGroup above with interactable off also stops it).

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  void OnPointerClick(PointerEventData& data) override;
  // Clicks from code (keyboard shortcuts, tests), with the same interactable check.
  void Press();

  std::string TypeName() const override { return "Button"; }
};

}  // namespace engine
