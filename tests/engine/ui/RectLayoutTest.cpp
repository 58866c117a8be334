// Where anchors, pivot, anchored position and size put a UI rect, through nested parents and
// resized windows.

#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

// Checks a table of rects whose window positions were worked out by hand. For each row, ScreenRect
// sizes the window, builds a parent and a child, copies the row's anchors, pivot, offset and size
// into the child, and maps its local rect to window pixels through the canvas. Inputs are canvas
// units with y up; expected rects are pixels with y down, measured from the top-left corner. A
// second test covers parent scale and rotation, which the table leaves out. Rows are filled by
// position, so the order of the fields here must match the table.
struct RectCase {
  // Labels failures and also becomes part of the test's name, so it must stay unique once its
  // punctuation and spaces have turned into underscores.
  const char* name;
  Vector2 windowSize;
  // parent: centred in the canvas
  Vector2 parentSize;
  // Offset of the parent's centre from the canvas centre, in canvas units: {300, 400} in the 540 x
  // 960 window puts it at pixel (270 + 150, 480 - 200) = (420, 280).
  Vector2 parentPosition;
  // child
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expectedScreen;  // window pixels, y down
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RectCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const RectCase& c, std::ostream* os) {
  *os << c.name;
}

// The parameter interface is added on its own because UiFixture already derives from Test;
// TestWithParam would bring in a second Test base.
class RectLayoutTest : public UiFixture, public ::testing::WithParamInterface<RectCase> {};

// Worked through for "top-left anchor and pivot": the 400-unit parent covers 200 px from (170,
// 380), and its top-left corner is the anchor. The offset {10, -20} moves 5 px right and 10 px
// down to (175, 390), and 100 x 50 units become 50 x 25 px.
TEST_P(RectLayoutTest, ScreenRect) {
  const RectCase& c = GetParam();
  // Replaces the fixture's window. The smaller of the two ratios sets the scale: 1080 x 1080 gives
  // 1 across and 0.5625 down, so the canvas is 607.5 px wide and (1080 - 607.5) / 2 = 236.25 px
  // are left on either side.
  Display::Of(d.engine).SetSize(c.windowSize);
  GameObject* parent = Ui("Parent", c.parentPosition, c.parentSize);
  GameObject* child = Ui("Child", {}, {}, parent);
  RectTransform* rt = child->GetRectTransform();
  // Anchors are fractions of the parent's rect. In "half stretch horizontally" they run from 0 to
  // 0.5 of 400 units, so the child is 200 units or 100 px wide although its sizeDelta.x is 0.
  rt->anchorMin = c.anchorMin;
  rt->anchorMax = c.anchorMax;
  // The pivot is the point of the child that is laid on the anchor plus the offset. In
  // "bottom-right pivot" the child's own corner lands on the parent's at (370, 580), so its rect
  // starts at (320, 555).
  rt->pivot = c.pivot;
  rt->anchoredPosition = c.anchoredPosition;
  // This is added to the span between the anchors and is the full size only where they coincide.
  // In "stretch with margins" the span is 400, so {-40, -80} leaves 360 x 320 units, or 180 x 160
  // px.
  rt->sizeDelta = c.sizeDelta;
  // No frame is stepped before this, so the mapping has to follow the fields and the window size
  // as they stand now.
  Rect r = ScreenBounds(canvas->LocalToScreen(*rt), rt->GetRect());
  EXPECT_NEAR(r.x, c.expectedScreen.x, 0.01f) << c.name;
  EXPECT_NEAR(r.y, c.expectedScreen.y, 0.01f) << c.name;
  EXPECT_NEAR(r.width, c.expectedScreen.width, 0.01f) << c.name;
  EXPECT_NEAR(r.height, c.expectedScreen.height, 0.01f) << c.name;
}

// Canvas 1080 x 1920. In 540 x 960: scale 0.5, canvas centre at (270, 480).
// In 1080 x 1080 (landscape-ish square): scale 0.5625, bars left and right (x offset 236.25).
// In 1080 x 2400 (tall): scale 1, bars top and bottom (y offset 240).
INSTANTIATE_TEST_SUITE_P(Table, RectLayoutTest,
                         ::testing::Values(RectCase{"centred fixed size",
                                                    {540, 960},
                                                    {400, 400},
                                                    {0, 0},
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {0, 0},
                                                    {100, 50},
                                                    {245, 467.5f, 50, 25}},
                                           RectCase{"offset from centre",
                                                    {540, 960},
                                                    {400, 400},
                                                    {0, 0},
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {100, -40},
                                                    {100, 50},
                                                    {295, 487.5f, 50, 25}},
                                           RectCase{"top-left anchor and pivot",
                                                    {540, 960},
                                                    {400, 400},
                                                    {0, 0},
                                                    {0, 1},
                                                    {0, 1},
                                                    {0, 1},
                                                    {10, -20},
                                                    {100, 50},
                                                    {175, 390, 50, 25}},
                                           RectCase{"bottom-right pivot",
                                                    {540, 960},
                                                    {400, 400},
                                                    {0, 0},
                                                    {1, 0},
                                                    {1, 0},
                                                    {1, 0},
                                                    {0, 0},
                                                    {100, 50},
                                                    {320, 555, 50, 25}},
                                           RectCase{"stretch with margins",
                                                    {540, 960},
                                                    {400, 400},
                                                    {0, 0},
                                                    {0, 0},
                                                    {1, 1},
                                                    {.5f, .5f},
                                                    {0, 0},
                                                    {-40, -80},
                                                    {180, 400, 180, 160}},
                                           RectCase{"half stretch horizontally",
                                                    {540, 960},
                                                    {400, 200},
                                                    {0, 0},
                                                    {0, .5f},
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {0, 0},
                                                    {0, 60},
                                                    {170, 465, 100, 30}},
                                           RectCase{"nested in a moved parent",
                                                    {540, 960},
                                                    {200, 200},
                                                    {300, 400},
                                                    {1, 1},
                                                    {1, 1},
                                                    {1, 1},
                                                    {0, 0},
                                                    {50, 50},
                                                    {445, 230, 25, 25}},
                                           RectCase{"square window letterboxes left and right",
                                                    {1080, 1080},
                                                    {400, 400},
                                                    {0, 0},
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {0, 0},
                                                    {1080, 1920},
                                                    {236.25f, 0, 607.5f, 1080}},
                                           RectCase{"tall window letterboxes top and bottom",
                                                    {1080, 2400},
                                                    {400, 400},
                                                    {0, 0},
                                                    {0, 0},
                                                    {0, 0},
                                                    {0, 0},
                                                    {0, 0},
                                                    {100, 100},
                                                    {340, 1300, 100, 100}}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // "top-left anchor and pivot" becomes "top_left_anchor_and_pivot".
                           std::string n = info.param.name;
                           // The cast below is needed because isalnum is undefined for negative
                           // values, which a plain char can hold.
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// A fixture without parameters, since the test below runs once and has no table row to read.
class RectTransformTest : public UiFixture {};

TEST_F(RectTransformTest, ParentScaleAndRotationCarryThrough) {
  GameObject* parent = Ui("Parent", {100, 0}, {200, 200});
  parent->GetTransform().SetLocalScale({2, 2, 1});
  GameObject* child = Ui("Child", {50, 0}, {20, 10}, parent);
  RectTransform* rt = child->GetRectTransform();
  // 50 units right of a parent twice as large: 100 canvas units right of it, 40 x 20 in size.
  Rect r = ScreenBounds(canvas->LocalToScreen(*rt), rt->GetRect());
  // The child's centre is at 100 + 2 * 50 = 200 canvas units, and half its doubled width is 20.
  // Its left edge at 180 units is 90 px right of the canvas centre, at 360.
  EXPECT_NEAR(r.x, 270 + (200 - 20) * 0.5f, 0.01f);
  EXPECT_NEAR(r.width, 20.0f, 0.01f);
  EXPECT_NEAR(r.height, 10.0f, 0.01f);

  // The scale is put back first, so that the second half measures the rotation alone.
  parent->GetTransform().SetLocalScale({1, 1, 1});
  parent->GetTransform().SetLocalRotation(90);  // anticlockwise: the child's offset now points up
  r = ScreenBounds(canvas->LocalToScreen(*rt), rt->GetRect());
  // Centres are compared because the turn swaps width and height and so moves the corners. The
  // child's centre is now at (100, 50) canvas units, which is pixel (320, 455).
  EXPECT_NEAR(r.x + r.width / 2, 270 + 100 * 0.5f, 0.01f);
  EXPECT_NEAR(r.y + r.height / 2, 480 - 50 * 0.5f, 0.01f);
  EXPECT_NEAR(r.width, 5.0f, 0.01f);  // 10 tall becomes 10 wide
}

}  // namespace
}  // namespace engine::testing
