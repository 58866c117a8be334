#pragma once
// The base of the interactive widgets (Button, InputField): interactable, the pointer state
// (hovered, pressed, selected) and the colour tint it puts on its target graphic per state.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

template <class T>
class TypeBuilder;
template <class T>
class RecordBuilder;

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor = Color::FromRgba8(245, 245, 245);
  Color pressedColor = Color::FromRgba8(200, 200, 200);
  Color selectedColor = Color::FromRgba8(245, 245, 245);
  Color disabledColor = Color::FromRgba8(200, 200, 200, 128);
  float colorMultiplier = 1.0f;
  static void Register(RecordBuilder<ColorBlock>& r);
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  bool interactable = true;
  // The graphic tinted per state; the Graphic on this object when left empty.
  Handle<Graphic> targetGraphic;
  ColorBlock colors;

  // interactable, and no CanvasGroup above says otherwise.
  bool IsInteractable() const;
  SelectionState CurrentState() const;
  static void Register(TypeBuilder<Selectable>& t);
  bool IsPressed() const { return _pressed; }
  bool IsHighlighted() const { return _hovered; }

  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  void Awake() override;
  void OnEnable() override { ApplyTint(); }
  void OnDisable() override;
  void LateUpdate() override { ApplyTint(); }
  void ApplyTint();

  bool _hovered = false;
  bool _pressed = false;
  bool _selected = false;
};

}  // namespace engine
