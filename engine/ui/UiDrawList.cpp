#include "engine/ui/UiDrawList.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"

namespace engine {

namespace {

struct State {
  const Canvas* canvas = nullptr;
  float alpha = 1.0f;
  bool clipped = false;
  Rect clip;
  bool blocks = true;
};

struct Layer {
  int sortingOrder;
  std::vector<UiDrawItem> items;
};

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

class Walker {
 public:
  std::vector<Layer> layers;

  void Start(const GameObject& root, const Canvas& canvas) {
    layers.push_back({canvas.sortingOrder, {}});
    State s;
    s.canvas = &canvas;
    Visit(root, s, layers.size() - 1, &canvas);
  }

 private:
  void Visit(const GameObject& go, State state, size_t layer, const Canvas* layerCanvas) {
    if (!go.ActiveInHierarchy()) return;
    const RectTransform* rt = go.GetRectTransform();
    if (auto* nested = go.GetComponent<Canvas>();
        nested && nested != layerCanvas && nested->Enabled() && nested->overrideSorting) {
      layers.push_back({nested->sortingOrder, {}});
      layer = layers.size() - 1;
      layerCanvas = nested;
    }
    for (auto* group : go.GetComponents<CanvasGroup>()) {
      if (!group->Enabled()) continue;
      if (group->ignoreParentGroups) {
        state.alpha = group->alpha;
        state.blocks = group->blocksRaycasts;
      } else {
        state.alpha *= group->alpha;
        state.blocks = state.blocks && group->blocksRaycasts;
      }
    }
    if (rt) {
      Affine2D toScreen = state.canvas->LocalToScreen(*rt);
      if (auto* mask = go.GetComponent<RectMask>(); mask && mask->Enabled()) {
        Rect bounds = ScreenBounds(toScreen, rt->GetRect());
        state.clip = state.clipped ? Intersect(state.clip, bounds) : bounds;
        state.clipped = true;
      }
      for (auto* g : go.GetComponents<Graphic>()) {
        if (!g->Enabled()) continue;
        UiDrawItem item;
        item.graphic = g;
        item.canvas = state.canvas;
        item.toScreen = toScreen;
        item.alpha = state.alpha;
        item.clipped = state.clipped;
        item.clip = state.clip;
        item.blocksRaycasts = state.blocks;
        layers[layer].items.push_back(item);
      }
    }
    for (const auto& child : go.Children()) Visit(*child, state, layer, layerCanvas);
  }
};

void CollectRootCanvases(const GameObject& go, std::vector<const Canvas*>& out) {
  if (!go.ActiveInHierarchy()) return;
  if (auto* c = go.GetComponent<Canvas>(); c && c->Enabled()) {
    out.push_back(c);
    return;
  }
  for (const auto& child : go.Children()) CollectRootCanvases(*child, out);
}

}  // namespace

Rect ScreenBounds(const Affine2D& m, const Rect& local) {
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
  std::stable_sort(walker.layers.begin(), walker.layers.end(),
                   [](const Layer& a, const Layer& b) { return a.sortingOrder < b.sortingOrder; });
  std::vector<UiDrawItem> out;
  for (auto& l : walker.layers) out.insert(out.end(), l.items.begin(), l.items.end());
  return out;
}

}  // namespace engine
