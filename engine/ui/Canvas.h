#pragma once
// The root of a UI tree. A root canvas (no canvas above it) is laid out at the reference
// resolution, 1080 x 1920 by default, and fitted into the window with letterboxing: its
// RectTransform is sized to the resolution and centred on the window's fitted area.
//
// Draw order: root canvases by sortingOrder (ties in scene order), each drawing its subtree in
// hierarchy order (later siblings on top). A nested canvas with overrideSorting is drawn as a
// separate layer at its own sortingOrder, still inheriting the fades and masks above it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
class TypeBuilder;

class RectTransform;

class Canvas : public Component {
 public:
  Vector2 referenceResolution{1080.0f, 1920.0f};
  int sortingOrder = 0;
  bool overrideSorting = false;

  bool IsRootCanvas() const;
  // The root canvas of this one (itself when it is a root).
  const Canvas& RootCanvas() const;
  // Window pixels per canvas unit.
  float ScaleFactor() const;
  // Canvas space (the root canvas's local space, y up) to window pixels (y down), and back.
  Affine2D CanvasToScreen() const;
  Vector2 ScreenToCanvas(Vector2 screen) const;
  // A RectTransform's local space to window pixels.
  Affine2D LocalToScreen(const RectTransform& rect) const;

  // Keeps a root canvas's rect at the reference resolution, centred.
  void FitToReference();

  static void Register(TypeBuilder<Canvas>& t);
  std::string TypeName() const override { return "Canvas"; }

 private:
  void Awake() override { FitToReference(); }
};

}  // namespace engine
