/*
 * Checks how local and world values are derived from each other along the parent chain, first for
 * plain transforms and then for rectangles laid out by anchors. World values combine scale,
 * rotation and translation of the parents; setters for world values work backwards to the local
 * ones. A RectTransform gets its position and size from the parent's rectangle, its anchors,
 * pivot, anchoredPosition and sizeDelta. The y axis points up and rotations are counterclockwise
 * degrees.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/TestDriver.h"

namespace engine {
namespace {

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST(Transform, WorldValuesComposeThroughTheParentChain) {
  TestDriver d;
  auto* parent = d.engine.CreateGameObject("Parent");
  auto* child = d.engine.CreateGameObject("Child", parent);
  Transform& p = parent->GetTransform();
  Transform& c = child->GetTransform();
  p.SetLocalPosition({10, 0, 1});
  p.SetLocalRotation(90);
  p.SetLocalScale({2, 2, 1});
  c.SetLocalPosition({1, 0, 2});
  c.SetLocalRotation(45);
  // (1, 0) scaled by 2 and turned 90 degrees is (0, 2); plus the parent's (10, 0).
  ExpectNear(c.Position(), {10, 2, 3});
  // Rotations add up: 90 + 45.
  EXPECT_FLOAT_EQ(c.Rotation(), 135);
  ExpectNear(c.LossyScale(), {2, 2, 1});
  Vector2 back = c.InverseTransformPoint(c.TransformPoint({3, -4}));
  EXPECT_NEAR(back.x, 3, 1e-4f);
  EXPECT_NEAR(back.y, -4, 1e-4f);
  // Local up (0, 1) turned by 90 degrees is (-1, 0).
  Vector2 up = p.Up();
  EXPECT_NEAR(up.x, -1, 1e-5f);
  EXPECT_NEAR(up.y, 0, 1e-5f);

  // The offset from the parent is (0, 4). Turned back by 90 degrees it is (4, 0), divided by the
  // scale of 2 it is (2, 0), and z is 0 - 1 = -1.
  c.SetPosition({10, 4, 0});
  ExpectNear(c.LocalPosition(), {2, 0, -1});
  c.SetRotation(0);
  // The parent contributes 90 degrees, so a world rotation of 0 needs -90 locally.
  EXPECT_FLOAT_EQ(c.LocalRotation(), -90);
}

TEST(Transform, SetParentKeepsWorldOrLocalValues) {
  TestDriver d;
  auto* a = d.engine.CreateGameObject("A");
  auto* b = d.engine.CreateGameObject("B");
  auto* item = d.engine.CreateGameObject("Item");
  a->GetTransform().SetLocalPosition({5, 5, 0});
  a->GetTransform().SetLocalRotation(30);
  a->GetTransform().SetLocalScale({2, 2, 1});
  item->GetTransform().SetLocalPosition({1, 2, 0});
  item->GetTransform().SetLocalRotation(10);

  // With true the item stays where it is in the world, so its local values are recomputed against
  // A's position, turn and scale.
  ASSERT_TRUE(item->GetTransform().SetParent(&a->GetTransform(), true));
  ExpectNear(item->GetTransform().Position(), {1, 2, 0});
  EXPECT_NEAR(item->GetTransform().Rotation(), 10, 1e-4f);
  ExpectNear(item->GetTransform().LossyScale(), {1, 1, 1});
  EXPECT_EQ(item->Parent(), a);

  item->GetTransform().SetParent(&b->GetTransform(), false);
  // With false the local values are kept. B still has its default pose, so world and local
  // position coincide.
  ExpectNear(item->GetTransform().Position(), item->GetTransform().LocalPosition());
  EXPECT_EQ(a->ChildCount(), 0u);

  LogCapture log;
  // Item is already a child of B. The call is refused and leaves B without a parent.
  EXPECT_FALSE(b->GetTransform().SetParent(&item->GetTransform()));  // a cycle
  EXPECT_TRUE(log.Contains("cannot become its own descendant"));
  EXPECT_EQ(b->Parent(), nullptr);
}

TEST(Transform, SiblingIndexOrdersChildrenAndRoots) {
  TestDriver d;
  auto* root = d.engine.CreateGameObject("Root");
  auto* x = d.engine.CreateGameObject("X", root);
  auto* y = d.engine.CreateGameObject("Y", root);
  auto* z = d.engine.CreateGameObject("Z", root);
  auto names = [&] {
    std::string s;
    for (size_t i = 0; i < root->ChildCount(); ++i) s += root->Child(i)->Name();
    return s;
  };
  EXPECT_EQ(names(), "XYZ");
  z->GetTransform().SetAsFirstSibling();
  EXPECT_EQ(names(), "ZXY");
  x->GetTransform().SetAsLastSibling();
  EXPECT_EQ(names(), "ZYX");
  // An index past the end is limited to the last place, so Y moves behind X.
  y->GetTransform().SetSiblingIndex(99);
  EXPECT_EQ(names(), "ZXY");
  EXPECT_EQ(x->GetTransform().GetSiblingIndex(), 1u);
  EXPECT_EQ(root->GetTransform().Find("Y"), &y->GetTransform());

  auto* second = d.engine.CreateGameObject("Second");
  // Root objects have sibling indices too, and these order the scene's list of roots.
  second->GetTransform().SetSiblingIndex(0);
  EXPECT_EQ(d.engine.ActiveScene().Roots()[0].get(), second);
}

TEST(RectTransform, LayoutFromAnchorsPivotAndSize) {
  struct Case {
    const char* what;
    // Anchors and pivot are fractions from 0 at the bottom left to 1 at the top right. The
    // expected rectangle is relative to the pivot.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector2 expectedPosition;
    Rect expectedRect;
  };
  const Rect parent(-540, -960, 1080, 1920);  // a centred 1080 x 1920 canvas
  // Size is the anchor span plus sizeDelta: the stretched case gives 1080 - 40 = 1040 by 1920 - 40
  // = 1880. Position is the anchor point plus anchoredPosition: the top-left case gives -540 + 20
  // = -520 and 960 - 30 = 930. Its pivot lies on the top edge, so the rectangle reaches from -50
  // to 0.
  const Case cases[] = {
      {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0, 0},
       {-100, -50, 200, 100}},
      {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {-520, 930},
       {0, -50, 100, 50}},
      {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {0, 0},
       {-520, -940, 1040, 1880}},
      {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 120}, {0, -950}, {-540, 0, 1080, 120}},
  };
  TestDriver d;
  auto* go = d.engine.CreateGameObject("E", nullptr, TransformKind::Rect);
  RectTransform& rt = *go->GetRectTransform();
  // One object serves all cases, since each sets all five inputs and the parent rectangle is
  // passed in.
  for (const Case& c : cases) {
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.anchoredPosition;
    rt.sizeDelta = c.sizeDelta;
    auto layout = rt.ComputeLayout(parent);
    EXPECT_EQ(layout.localPosition, c.expectedPosition) << c.what;
    EXPECT_EQ(layout.rect, c.expectedRect) << c.what;
  }
}

TEST(RectTransform, NestedRectsPositionChildrenInTheParentRect) {
  TestDriver d;
  auto* canvas = d.engine.CreateGameObject("Canvas", nullptr, TransformKind::Rect);
  RectTransform& root = *canvas->GetRectTransform();
  root.sizeDelta = {1080, 1920};
  auto* panel = d.engine.CreateGameObject("Panel", canvas, TransformKind::Rect);
  RectTransform& rt = *panel->GetRectTransform();
  rt.anchorMin = {1, 1};
  rt.anchorMax = {1, 1};
  rt.pivot = {1, 1};
  rt.sizeDelta = {300, 200};
  EXPECT_EQ(rt.ParentRect(), Rect(-540, -960, 1080, 1920));
  // Anchors and pivot all sit at the top right, so the panel's pivot falls on the canvas corner
  // (540, 960).
  ExpectNear(rt.LocalPosition(), {540, 960, 0});
  // Moving the local position moves anchoredPosition by the same amount.
  rt.SetLocalPosition({500, 900, 0});
  // 500 - 540 = -40 and 900 - 960 = -60.
  EXPECT_EQ(rt.anchoredPosition, (Vector2{-40, -60}));
  // Axis 0 is the width. The pivot on the right edge stays put, so the panel shrinks from the
  // left.
  rt.SetSizeWithCurrentAnchors(0, 250);
  EXPECT_FLOAT_EQ(rt.Size().x, 250);

  root.GetTransform().SetLocalPosition({100, 0, 0});
  Vector2 corners[4];
  rt.GetWorldCorners(corners);
  EXPECT_NEAR(corners[2].x, 600, 1e-3f);  // top-right: canvas moved by 100
  EXPECT_NEAR(corners[2].y, 900, 1e-3f);
  // Corner 0 is the bottom left: 600 - 250 = 350 and 900 - 200 = 700.
  EXPECT_NEAR(corners[0].x, 350, 1e-3f);
  EXPECT_NEAR(corners[0].y, 700, 1e-3f);
}

}  // namespace
}  // namespace engine
