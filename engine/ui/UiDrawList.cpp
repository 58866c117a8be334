/*
 * Flattens the active UI trees into one list of draw items. CollectRootCanvases finds the
 * outermost enabled canvases, Walker descends from each and passes the inherited alpha, clip and
 * mask down in a State, and BuildUiDrawList sorts the resulting layers and joins them. The items
 * hold plain pointers to graphics and canvases, so the list must not outlive those components.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageMask.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiParts.h"

namespace engine {

namespace {

// Passed by value at each step down, so a change made by one object reaches its own subtree but
// not its siblings.
struct State {
  // The root canvas of the walk. It stays the same below a nested canvas, even one that opens its
  // own layer.
  const Canvas* canvas = nullptr;
  float alpha = 1.0f;
  bool clipped = false;
  Rect clip;
  bool blocks = true;
  std::shared_ptr<const UiShapeMask> shape;
};

struct Layer {
  int sortingOrder;
  std::vector<UiDrawItem> items;
};

// Rects that do not meet give a zero size, not a negative one: spans 0 to 10 and 20 to 30 give x0
// = 20, x1 = 10 and width max(0, -10) = 0.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Lays out each object once on the way down: its rect from the parent's, and its local matrix.
// World matrices are multiplied in the order Transform::LocalToWorldMatrix uses (nearest parent
// first), so every matrix equals what the per-object queries give, to the bit.
class Walker {
 public:
  std::vector<Layer> layers;

  void Start(const GameObject& root, const Canvas& canvas) {
    layers.push_back({canvas.sortingOrder, {}});
    State s;
    s.canvas = &canvas;
    _canvasToScreen = canvas.CanvasToScreen();
    _chain.clear();
    // Collected from the nearest parent upwards and then reversed, so that Visit can push and pop
    // at the deep end. The root object itself is left out, because Visit adds it.
    for (Transform* t = root.GetTransform().Parent(); t; t = t->Parent()) _chain.push_back(t->LocalMatrix());
    std::reverse(_chain.begin(), _chain.end());
    Rect parentRect;
    if (const RectTransform* rt = root.GetRectTransform()) parentRect = rt->ParentRect();
    Visit(root, s, layers.size() - 1, &canvas, parentRect);
  }

 private:
  Affine2D _canvasToScreen;
  std::vector<Affine2D> _chain;  // local matrices of the ancestors, the root first

  // The layer is passed as an index, since opening another layer may reallocate the vector and
  // would leave a reference dangling.
  void Visit(const GameObject& go, State state, size_t layer, const Canvas* layerCanvas,
             const Rect& parentRect) {
    if (!go.ActiveInHierarchy()) return;
    const UiParts& parts = UiPartsOf(go);
    const RectTransform* rt = go.GetRectTransform();
    // The comparison with layerCanvas keeps the root canvas, which Visit meets again on its first
    // step, from opening a second layer. A nested layer still inherits alpha, clip and shape.
    if (Canvas* nested = parts.canvas;
        nested && nested != layerCanvas && nested->Enabled() && nested->overrideSorting) {
      layers.push_back({nested->sortingOrder, {}});
      layer = layers.size() - 1;
      layerCanvas = nested;
    }
    for (auto* group : parts.groups) {
      if (!group->Enabled()) continue;
      // Starts afresh from this group instead of combining: under a parent alpha of 0.5, a group
      // of 0.5 gives 0.25, but with ignoreParentGroups it gives 0.5.
      if (group->ignoreParentGroups) {
        state.alpha = group->alpha;
        state.blocks = group->blocksRaycasts;
      } else {
        state.alpha *= group->alpha;
        state.blocks = state.blocks && group->blocksRaycasts;
      }
    }
    Affine2D local;
    Rect rect;
    if (rt) {
      const RectTransform::Layout layout = rt->ComputeLayout(parentRect);
      const Vector3 scale = rt->LocalScale();
      local = Affine2D::TRS(layout.localPosition, rt->LocalRotation(), {scale.x, scale.y});
      rect = layout.rect;
      Affine2D world = local;
      for (size_t i = _chain.size(); i-- > 0;) world = _chain[i] * world;
      const Affine2D toScreen = _canvasToScreen * world;
      // Runs before the graphics loop, so a mask clips its own object's graphics too. Under
      // rotation the clip is the bounding box of the rect.
      if (RectMask* mask = parts.rectMask; mask && mask->Enabled()) {
        Rect bounds = ScreenBounds(toScreen, rect);
        state.clip = state.clipped ? Intersect(state.clip, bounds) : bounds;
        state.clipped = true;
      }
      std::shared_ptr<UiShapeMask> shape;
      if (ImageMask* mask = parts.imageMask; mask && mask->Enabled())
        if (Image* image = mask->ShapeImage()) {
          shape = std::make_shared<UiShapeMask>();
          shape->mask = mask;
          shape->image = image;
          shape->outer = state.shape;
        }
      for (auto* g : parts.graphics) {
        // A disabled image still passes when it is the mask's shape, because its item is needed to
        // draw the shape.
        if (!g->Enabled() && !(shape && g == shape->image)) continue;
        UiDrawItem item;
        item.graphic = g;
        item.canvas = state.canvas;
        item.toScreen = toScreen;
        item.rect = rect;
        item.alpha = state.alpha;
        item.clipped = state.clipped;
        item.clip = state.clip;
        item.blocksRaycasts = state.blocks;
        item.shape = state.shape;
        if (shape && g == shape->image) {
          shape->item = item;
          if (!g->Enabled()) continue;  // shapes without being drawn
        }
        layers[layer].items.push_back(std::move(item));
      }
      // Set only after the loop, so the object's own graphics stay under the outer shape and just
      // the children are masked by this one.
      if (shape) state.shape = std::move(shape);
    } else {
      local = go.GetTransform().LocalMatrix();
    }
    if (go.Children().empty()) return;
    _chain.push_back(local);
    for (const auto& child : go.Children()) Visit(*child, state, layer, layerCanvas, rect);
    _chain.pop_back();
  }
};

void CollectRootCanvases(const GameObject& go, std::vector<const Canvas*>& out) {
  if (!go.ActiveInHierarchy()) return;
  if (Canvas* c = UiPartsOf(go).canvas; c && c->Enabled()) {
    out.push_back(c);
    // Stops at the first enabled canvas, as Visit handles those below it. A disabled canvas is
    // passed through, so one beneath it can become a root.
    return;
  }
  for (const auto& child : go.Children()) CollectRootCanvases(*child, out);
}

}  // namespace

Rect ScreenBounds(const Affine2D& m, const Rect& local) {
  // All four corners are needed, since rotation can make any of them the extreme: a 2 by 2 rect at
  // the origin turned 45 degrees counter-clockwise spans x from -1.41 to 1.41 and y from 0 to
  // 2.83.
  Vector2 p[4] = {m.TransformPoint(local.Min()), m.TransformPoint({local.XMax(), local.y}),
                  m.TransformPoint(local.Max()), m.TransformPoint({local.x, local.YMax()})};
  Vector2 lo = p[0], hi = p[0];
  for (auto& q : p) {
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
  }
  return Rect::MinMax(lo, hi);
}

std::vector<UiDrawItem> BuildUiDrawList(Engine& engine) {
  std::vector<const Canvas*> roots;
  for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()})
    for (const auto& root : scene->Roots()) CollectRootCanvases(*root, roots);
  Walker walker;
  for (const Canvas* c : roots) walker.Start(c->GetGameObject(), *c);
  // Stable, so layers of equal order keep the order they were found in: the active scene before
  // the persistent one, and a nested layer after its parent's.
  std::stable_sort(walker.layers.begin(), walker.layers.end(),
                   [](const Layer& a, const Layer& b) { return a.sortingOrder < b.sortingOrder; });
  if (walker.layers.size() == 1) return std::move(walker.layers[0].items);
  std::vector<UiDrawItem> out;
  for (auto& l : walker.layers)
    out.insert(out.end(), std::make_move_iterator(l.items.begin()), std::make_move_iterator(l.items.end()));
  return out;
}

}  // namespace engine
