/*
 * Finds the topmost canvas above a UI object and derives from it the mapping between world space
 * and window pixels. The root's referenceResolution is fitted into the display, and the resulting
 * scale and box centre drive every conversion, so nested canvases share their root's mapping.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Display.h"

namespace engine {

bool Canvas::IsRootCanvas() const {
  GameObject* parent = GetGameObject().Parent();
  return !parent || !parent->GetComponentInParent<Canvas>(true);
}

// Walks to the top without stopping, so the last canvas found, the outermost, wins.
const Canvas& Canvas::RootCanvas() const {
  const Canvas* root = this;
  for (GameObject* p = GetGameObject().Parent(); p; p = p->Parent())
    if (auto* c = p->GetComponent<Canvas>()) root = c;
  return *root;
}

float Canvas::ScaleFactor() const {
  const Canvas& root = RootCanvas();
  return Display::Of(GetEngine()).Fit(root.referenceResolution).scale;
}

// The product applies right to left: world to root-local, then scale, y flip and shift to the box
// centre.
Affine2D Canvas::CanvasToScreen() const {
  const Canvas& root = RootCanvas();
  Letterbox box = Display::Of(GetEngine()).Fit(root.referenceResolution);
  Vector2 centre = box.offset + box.size * 0.5f;
  Affine2D m;
  m.a = box.scale;
  m.d = -box.scale;
  m.tx = centre.x;
  m.ty = centre.y;
  return m * root.GetTransform().WorldToLocalMatrix();
}

// Reverses CanvasToScreen: with scale 0.5 and centre (270, 480), screen (270, 380) gives local (0,
// 200).
Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
  const Canvas& root = RootCanvas();
  Letterbox box = Display::Of(GetEngine()).Fit(root.referenceResolution);
  Vector2 centre = box.offset + box.size * 0.5f;
  float s = box.scale > 0 ? box.scale : 1.0f;
  Vector2 local{(screen.x - centre.x) / s, -(screen.y - centre.y) / s};
  return root.GetTransform().TransformPoint(local);
}

Affine2D Canvas::LocalToScreen(const RectTransform& rect) const {
  return CanvasToScreen() * rect.LocalToWorldMatrix();
}

void Canvas::FitToReference() {
  if (!IsRootCanvas()) return;
  RectTransform* rt = GetGameObject().GetRectTransform();
  if (!rt) return;
  rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = {};
  rt->sizeDelta = referenceResolution;
}

}  // namespace engine
