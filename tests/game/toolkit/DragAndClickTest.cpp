#include "game/toolkit/DragAndClick.h"

#include <map>

#include "engine/ui/Image.h"
#include "tests/game/toolkit/ToolkitFixture.h"

namespace game {
namespace {

class DragAndClickTest : public testing::ToolkitFixture {
 protected:
  DragAndClickTest() {
    box = Element("Box", {0, 0});
    drag = box->AddComponent<DragAndClick>();
    for (auto [event, name] : {std::pair{&drag->onDragStart, "start"}, std::pair{&drag->onDrag, "drag"},
                               std::pair{&drag->onDragEnd, "end"}, std::pair{&drag->onClick, "click"}}) {
      event->AddListener([this, name = std::string(name)](engine::GameObject* const& go) {
        EXPECT_EQ(go, box);
        ++counts[name];
      });
    }
    d.StepFrame();
  }
  int Count(const std::string& name) { return counts[name]; }

  engine::GameObject* box = nullptr;
  DragAndClick* drag = nullptr;
  std::map<std::string, int> counts;
};

TEST_F(DragAndClickTest, APressWithoutMovementRaisesNothing) {
  d.Tap(Window({0, 0}));
  d.PointerDown(Window({50, 0}));
  d.StepFrames(30);
  d.PointerUp(Window({50, 0}));
  d.StepSeconds(1.0);
  EXPECT_TRUE(counts.empty());
}

TEST_F(DragAndClickTest, TheGrabPointStaysUnderThePointerAndRecentDragsClick) {
  // Grabbed 50 right of the centre, moved (+40, +20) per frame for 5 frames: the drag begins
  // with the first move, and from there the grab point stays under the pointer.
  DragBy({50, 0}, {40, 20}, 5);
  EXPECT_TRUE(engine::Vector2::Approximately(Anchored(box), {160, 80}, 1e-3f));
  EXPECT_EQ(Count("start"), 1);
  EXPECT_EQ(Count("drag"), 5);
  EXPECT_EQ(Count("end"), 1);
  EXPECT_FALSE(drag->IsDown());
  // Each drag report of the last 0.2 s of the drag clicks once after release.
  EXPECT_EQ(Count("click"), 0);
  d.StepSeconds(0.25);
  EXPECT_EQ(Count("click"), 5);
  d.StepSeconds(1.0);
  EXPECT_EQ(Count("click"), 5);
}

TEST_F(DragAndClickTest, ADragHeldStillBeforeReleaseDoesNotClick) {
  DragBy({0, 0}, {30, 0}, 4, /*holdFrames=*/20);  // 0.33 s still
  d.StepSeconds(0.5);
  EXPECT_EQ(Count("end"), 1);
  EXPECT_EQ(Count("click"), 0);
}

TEST_F(DragAndClickTest, ComeBackReturnsToTheStartUntouchable) {
  drag->isComeBack = true;
  auto* image = box->GetComponent<engine::Image>();
  DragBy({0, 0}, {0, -60}, 5);
  EXPECT_FALSE(image->raycastTarget);
  d.StepSeconds(0.1);
  const engine::Vector2 midway = Anchored(box);
  EXPECT_LT(midway.y, -1.0f);
  EXPECT_GT(midway.y, -300.0f);
  d.StepSeconds(0.15);
  EXPECT_TRUE(engine::Vector2::Approximately(Anchored(box), {0, 0}, 1e-3f));
  EXPECT_TRUE(image->raycastTarget);
}

TEST_F(DragAndClickTest, DisablingSnapsBackOnlyWhenAsked) {
  DragBy({0, 0}, {50, 0}, 3);
  box->SetActive(false);
  box->SetActive(true);
  EXPECT_TRUE(engine::Vector2::Approximately(Anchored(box), {100, 0}, 1e-3f));
  // Deactivation also drops the pending click checks of that drag.
  d.StepSeconds(0.5);
  EXPECT_EQ(Count("click"), 0);

  drag->isDisableRestPos = true;
  box->SetActive(false);
  EXPECT_TRUE(engine::Vector2::Approximately(Anchored(box), {0, 0}, 1e-3f));
}

}  // namespace
}  // namespace game
