/*
 * Sizes and places the objects under each root canvas. LayoutSubtree first fits sizes from the
 * leaves up, then lets the layout groups place their children from the root down, then fits once
 * more. LayoutPreferredSize links the parts: fitters and groups ask it for a size, and it asks an
 * object's own group, which may ask it again for each child. Groups compute in distances from the
 * top left corner with y down, and Place alone converts these to anchors.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiParts.h"

namespace engine {

namespace {

// Tests the child's own active flag, so a group under an inactive parent still measures its
// children.
bool Ignored(const GameObject& go) {
  if (!go.ActiveSelf()) return true;
  auto* e = UiPartsOf(go).layoutElement;
  return e && e->Enabled() && e->ignoreLayout;
}

// 0, 0.5 or 1 of the free space before the block, per axis (y: from the top).
Vector2 AlignmentFactor(TextAnchor a) {
  // Relies on TextAnchor running left, centre, right within each row, rows from the top: value 5
  // gives x 1 and y 0.5, the right end of the middle row.
  int i = int(a);
  return {float(i % 3) * 0.5f, float(i / 3) * 0.5f};
}

// Children go first because a parent's preferred size may be built from their sizes, which their
// own fitters can still change.
void FitBottomUp(GameObject& go) {
  for (const auto& child : go.Children())
    if (child->ActiveSelf()) FitBottomUp(*child);
  auto* fitter = UiPartsOf(go).fitter;
  RectTransform* rt = go.GetRectTransform();
  if (!fitter || !fitter->Enabled() || !rt) return;
  Vector2 pref = LayoutPreferredSize(go);
  if (fitter->horizontalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(0, pref.x);
  if (fitter->verticalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(1, pref.y);
}

// Parents go first: a nested group divides up the rect that the group above has just given it.
void ArrangeTopDown(GameObject& go) {
  if (!go.ActiveInHierarchy()) return;
  for (auto* g : UiPartsOf(go).layoutGroups)
    if (g->Enabled()) g->Arrange();
  for (const auto& child : go.Children()) ArrangeTopDown(*child);
}

}  // namespace

// The first enabled layout group decides, else the first enabled graphic, else the current size.
Vector2 LayoutPreferredSize(const GameObject& go) {
  Vector2 size;
  bool haveSize = false;
  const UiParts& parts = UiPartsOf(go);
  for (auto* g : parts.layoutGroups) {
    if (!g->Enabled()) continue;
    size = g->PreferredSize();
    haveSize = true;
    break;
  }
  if (!haveSize) {
    for (auto* g : parts.graphics) {
      if (!g->Enabled()) continue;
      size = g->PreferredSize();
      haveSize = true;
      break;
    }
  }
  if (!haveSize)
    if (RectTransform* rt = go.GetRectTransform()) size = rt->Size();
  if (auto* e = parts.layoutElement; e && e->Enabled()) {
    // Each axis is overridden separately and a negative value means unset: width 120 with height
    // -1 turns 80 by 20 into 120 by 20.
    if (e->preferredWidth >= 0) size.x = e->preferredWidth;
    if (e->preferredHeight >= 0) size.y = e->preferredHeight;
  }
  return size;
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (const auto& child : GetGameObject().Children())
    if (!Ignored(*child))
      if (RectTransform* rt = child->GetRectTransform()) out.push_back(rt);
  return out;
}

// Takes the child's top left corner, measured from the parent's, and overwrites anchors set by
// hand. The position is that of the pivot, with y up: x 10, y 20, size 100 by 40 and a centred
// pivot give (60, -40).
void LayoutGroup::Place(RectTransform& child, float x, float y, float w, float h) {
  child.anchorMin = child.anchorMax = {0.0f, 1.0f};
  child.sizeDelta = {w, h};
  child.anchoredPosition = {x + child.pivot.x * w, -(y + (1.0f - child.pivot.y) * h)};
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
  auto children = LayoutChildren();
  float main = 0, cross = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    // The preferred size is worked out if either axis is controlled; an axis that is not
    // controlled then goes back to the child's current size.
    Vector2 s = childControlWidth || childControlHeight ? LayoutPreferredSize(children[i]->GetGameObject())
                                                        : children[i]->Size();
    if (!childControlWidth) s.x = children[i]->Size().x;
    if (!childControlHeight) s.y = children[i]->Size().y;
    main += _vertical ? s.y : s.x;
    cross = std::max(cross, _vertical ? s.x : s.y);
  }
  // The check also guards the unsigned subtraction, which would wrap around for an empty group.
  // Three 100 by 30 children in a column with spacing 10 and padding 5 on each side prefer 110 by
  // 120.
  if (children.size() > 1) main += spacing * float(children.size() - 1);
  float padMain = _vertical ? padding.top + padding.bottom : padding.left + padding.right;
  float padCross = _vertical ? padding.left + padding.right : padding.top + padding.bottom;
  return _vertical ? Vector2{cross + padCross, main + padMain} : Vector2{main + padMain, cross + padCross};
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
  RectTransform* self = GetGameObject().GetRectTransform();
  if (!self) return;
  auto children = LayoutChildren();
  if (children.empty()) return;
  Rect r = self->GetRect();
  float availMain =
      _vertical ? r.height - padding.top - padding.bottom : r.width - padding.left - padding.right;
  float availCross =
      _vertical ? r.width - padding.left - padding.right : r.height - padding.top - padding.bottom;
  bool controlMain = _vertical ? childControlHeight : childControlWidth;
  bool controlCross = _vertical ? childControlWidth : childControlHeight;
  bool expandMain = _vertical ? childForceExpandHeight : childForceExpandWidth;
  bool expandCross = _vertical ? childForceExpandWidth : childForceExpandHeight;

  // Working in main and cross lengths lets one pass serve rows and columns; only the Place calls
  // turn them back into width and height.
  std::vector<Vector2> sizes;  // x main, y cross
  float total = 0;
  for (auto* c : children) {
    Vector2 pref = LayoutPreferredSize(c->GetGameObject());
    Vector2 cur = c->Size();
    float m = controlMain ? (_vertical ? pref.y : pref.x) : (_vertical ? cur.y : cur.x);
    float x = controlCross ? (expandCross ? availCross : (_vertical ? pref.x : pref.y))
                           : (_vertical ? cur.x : cur.y);
    sizes.push_back({m, x});
    total += m;
  }
  total += spacing * float(children.size() - 1);
  float free = availMain - total;
  // Only spare room is shared out; children that do not fit keep their sizes and run past the end.
  // With 300 available, two children of 100 and spacing 20 leave 80, so each grows to 140.
  if (controlMain && expandMain && free > 0) {
    float each = free / float(children.size());
    for (auto& s : sizes) s.x += each;
    total = availMain;
    free = 0;
  }
  Vector2 align = AlignmentFactor(childAlignment);
  float alignMain = _vertical ? align.y : align.x, alignCross = _vertical ? align.x : align.y;
  // An overfull group starts at its padding whatever the alignment. The cross axis below has no
  // such floor, so a centred child that is too large sticks out equally on both sides.
  float pos = (_vertical ? padding.top : padding.left) + std::max(0.0f, free) * alignMain;
  for (size_t i = 0; i < children.size(); ++i) {
    float crossPos = (_vertical ? padding.left : padding.top) + (availCross - sizes[i].y) * alignCross;
    if (_vertical)
      Place(*children[i], crossPos, pos, sizes[i].y, sizes[i].x);
    else
      Place(*children[i], pos, crossPos, sizes[i].x, sizes[i].y);
    pos += sizes[i].x + spacing;
  }
}

void GridLayoutGroup::Grid(int count, int& columns, int& rows) const {
  columns = 1;
  if (constraint == GridConstraint::FixedColumnCount) {
    columns = std::max(1, constraintCount);
  } else if (constraint == GridConstraint::FixedRowCount) {
    int r = std::max(1, constraintCount);
    // Rounds up so the cells fit in the fixed number of rows: 7 cells in 3 rows need 3 columns.
    columns = std::max(1, (count + r - 1) / r);
  } else if (RectTransform* self = GetGameObject().GetRectTransform()) {
    float w = self->GetRect().width - padding.left - padding.right;
    // n cells have only n - 1 gaps, so one spacing is added to the width before dividing: 320 wide
    // with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The result depends on the
    // current width, so it can change once a parent group has resized this one.
    columns = std::max(1, int(std::floor((w + spacing.x) / (cellSize.x + spacing.x))));
  }
  rows = count == 0 ? 0 : (count + columns - 1) / columns;
}

Vector2 GridLayoutGroup::PreferredSize() const {
  int n = int(LayoutChildren().size()), cols = 1, rows = 0;
  Grid(n, cols, rows);
  // Columns that would stay empty are not counted, but at least one is: an empty grid prefers one
  // cell of width and only its padding in height.
  cols = std::min(cols, std::max(n, 1));
  return {padding.left + padding.right + float(cols) * cellSize.x + float(std::max(cols - 1, 0)) * spacing.x,
          padding.top + padding.bottom + float(rows) * cellSize.y + float(std::max(rows - 1, 0)) * spacing.y};
}

void GridLayoutGroup::Arrange() {
  RectTransform* self = GetGameObject().GetRectTransform();
  if (!self) return;
  auto children = LayoutChildren();
  int cols = 1, rows = 0;
  Grid(int(children.size()), cols, rows);
  // Alignment moves the block of used columns as a whole. A short last row starts at the block's
  // left edge and is not centred by itself.
  int usedCols = std::min(cols, int(children.size()));
  Rect r = self->GetRect();
  float blockW = float(usedCols) * cellSize.x + float(std::max(usedCols - 1, 0)) * spacing.x;
  float blockH = float(rows) * cellSize.y + float(std::max(rows - 1, 0)) * spacing.y;
  Vector2 align = AlignmentFactor(childAlignment);
  float x0 = padding.left + std::max(0.0f, r.width - padding.left - padding.right - blockW) * align.x;
  float y0 = padding.top + std::max(0.0f, r.height - padding.top - padding.bottom - blockH) * align.y;
  for (size_t i = 0; i < children.size(); ++i) {
    int c = int(i) % cols, row = int(i) / cols;
    Place(*children[i], x0 + float(c) * (cellSize.x + spacing.x), y0 + float(row) * (cellSize.y + spacing.y),
          cellSize.x, cellSize.y);
  }
}

void LayoutSubtree(GameObject& root) {
  if (!root.ActiveInHierarchy()) return;
  // Groups read their children's sizes while arranging, so fitted sizes have to be in place
  // beforehand.
  FitBottomUp(root);
  ArrangeTopDown(root);
  // A fitter under a group may depend on the size the group just gave it (wrapped text).
  FitBottomUp(root);
}

namespace {
// Root canvases (no canvas above, enabled or not) of active objects, in scene order.
void LayoutRootCanvases(GameObject& go) {
  if (!go.ActiveInHierarchy()) return;
  if (Canvas* c = UiPartsOf(go).canvas) {
    c->FitToReference();
    LayoutSubtree(go);
    // The walk stops at the first canvas on a branch: canvases nested below it are laid out as
    // part of its subtree.
    return;
  }
  for (const auto& child : go.Children()) LayoutRootCanvases(*child);
}
}  // namespace

void LayoutCanvases(Engine& engine) {
  // Objects in the persistent scene are laid out too, after those of the active scene.
  for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()})
    for (const auto& root : scene->Roots()) LayoutRootCanvases(*root);
}

}  // namespace engine
