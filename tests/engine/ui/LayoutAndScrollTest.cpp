// Layout groups and the content-size fitter place children where expected; a scroll view moves
// its content by drag and wheel and never past either end.

#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

// Builds layout groups and a scroll view from plain rects, then compares where the children end up
// with sums written out from padding, spacing and sizes. The layout tests must call LayoutCanvases
// before they read a position. The scroll test works through drags and wheel steps instead, and
// reads the content's anchored position.
class LayoutTest : public UiFixture {};

// Takes two opposite corners, the lowest and the highest, which describe the rect only while it is
// not rotated. Here y points up, so YMax is the top edge.
Rect CanvasRect(const RectTransform& rt) {
  Vector2 c[4];
  rt.GetWorldCorners(c);
  return Rect::MinMax(c[0], c[2]);
}

TEST_F(LayoutTest, VerticalGroupWithFitterStacksChildrenFromTheTop) {
  GameObject* list = Ui("List", {0, 0}, {300, 10});
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  // Left, right, top, bottom. The fitter replaces the list's own height of 10 with 20 + 40 + 5 +
  // 60 + 30 = 155.
  group->padding = {10, 10, 20, 30};
  group->spacing = 5;
  group->childControlWidth = true;
  group->childForceExpandWidth = true;
  list->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  GameObject* a = Ui("A", {}, {50, 40}, list);
  GameObject* b = Ui("B", {}, {50, 60}, list);
  // An inactive child must add neither its 500 units nor a second gap.
  Ui("Hidden", {}, {50, 500}, list)->SetActive(false);
  LayoutCanvases(d.engine);

  EXPECT_FLOAT_EQ(list->GetRectTransform()->Size().y, 20 + 40 + 5 + 60 + 30);
  Rect top = CanvasRect(*list->GetRectTransform());
  Rect ra = CanvasRect(*a->GetRectTransform()), rb = CanvasRect(*b->GetRectTransform());
  EXPECT_FLOAT_EQ(ra.YMax(), top.YMax() - 20);
  EXPECT_FLOAT_EQ(rb.YMax(), ra.y - 5);
  EXPECT_FLOAT_EQ(ra.x, top.x + 10);
  EXPECT_FLOAT_EQ(ra.width, 300 - 20);  // expanded to the group's width
}

TEST_F(LayoutTest, GridFillsRowsLeftToRight) {
  GameObject* grid = Ui("Grid", {0, 0}, {500, 500});
  auto* g = grid->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 20};
  g->constraint = GridConstraint::FixedColumnCount;
  g->constraintCount = 3;
  std::vector<GameObject*> cells;
  // Three columns put cells 0 to 2 in the first row and 3 and 4 in the second. Cell 4 is thus one
  // step of 100 + 10 across and one of 50 + 20 down; its own 1 x 1 size is overruled.
  for (int i = 0; i < 5; ++i) cells.push_back(Ui("C" + std::to_string(i), {}, {1, 1}, grid));
  LayoutCanvases(d.engine);
  Rect box = CanvasRect(*grid->GetRectTransform());
  Rect c4 = CanvasRect(*cells[4]->GetRectTransform());  // row 1, column 1
  EXPECT_FLOAT_EQ(c4.x, box.x + 110);
  EXPECT_FLOAT_EQ(c4.YMax(), box.YMax() - 70);
  EXPECT_FLOAT_EQ(c4.width, 100);
}

TEST_F(LayoutTest, ScrollViewDragsAndWheelsWithinItsEnds) {
  GameObject* view = &UiImage("View", {0, 0}, {400, 200})->GetGameObject();
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = Ui("Content", {}, {400, 600}, view);
  RectTransform* crt = content->GetRectTransform();
  // With anchor and pivot at the top, y is the distance scrolled: 0 at the top, 600 - 200 = 400 at
  // the bottom.
  crt->anchorMin = crt->anchorMax = crt->pivot = {0.5f, 1.0f};
  crt->anchoredPosition = {0, 0};  // top edges aligned
  scroll->content = Handle<RectTransform>(crt);
  EXPECT_FLOAT_EQ(scroll->NormalizedPosition().y, 1.0f);

  d.Drag(Screen({0, 0}), Screen({0, 0}) + Vector2{0, -100}, 5);  // drag up 100 px = 200 units
  EXPECT_NEAR(crt->anchoredPosition.y, 200, 0.01f);
  EXPECT_NEAR(scroll->NormalizedPosition().y, 0.5f, 1e-4f);

  // 400 px are 800 units, which would carry the content from 200 to 1000.
  d.Drag(Screen({0, 0}), Screen({0, 0}) + Vector2{0, -400}, 5);  // far past the bottom: clamped
  EXPECT_NEAR(crt->anchoredPosition.y, 400, 0.01f);
  EXPECT_NEAR(scroll->NormalizedPosition().y, 0.0f, 1e-4f);

  // The drag ended above the view, and the wheel acts on what lies under the pointer.
  d.PointerMove(Screen({0, 0}));
  d.Wheel({0, 1});  // towards the top by one step
  d.StepFrame();
  EXPECT_NEAR(crt->anchoredPosition.y, 400 - scroll->scrollSensitivity, 0.01f);
  for (int i = 0; i < 20; ++i) d.Wheel({0, 1});
  d.StepFrame();
  EXPECT_NEAR(crt->anchoredPosition.y, 0, 0.01f);
}

}  // namespace
}  // namespace engine::testing
