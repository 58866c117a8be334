/*
 * Tests a component that lets one finger drag an object and decides at release whether the touch
 * was a tap or a drag, by how long it lasted. The listeners record event names in order, so a test
 * can check that a touch gives a start and then one ending, tap or end. The finger that starts a
 * touch owns the object through fingerIndex until it lifts or the object is deactivated. Most
 * cases use a canvas element, and the last uses a scene object with a collider and a camera.
 */
#include "game/toolkit/QuickDragClick.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/physics/PhysicsComponents.h"
#include "tests/game/toolkit/ToolkitFixture.h"

namespace game {
namespace {

using Vexa::QuickDragClick;

class QuickDragClickTest : public testing::ToolkitFixture {
 protected:
  QuickDragClickTest() {
    box = Element("Box", {0, 0});
    Element("Cover", {600, 600});  // a later sibling: drawn over the box
    quick = box->AddComponent<QuickDragClick>();
    for (auto [event, name] : {std::pair{&quick->onDragStart, "start"}, std::pair{&quick->onDrag, "drag"},
                               std::pair{&quick->onDragEnd, "end"}, std::pair{&quick->onTap, "tap"}}) {
      // Copies the gesture, so last still describes the latest event after the callback has
      // returned.
      event->AddListener([this, name = std::string(name)](const engine::Gesture& g) {
        log.push_back(name);
        last = g;
      });
    }
    d.StepFrame();
  }
  int Count(const std::string& name) const { return static_cast<int>(std::count(log.begin(), log.end(), name)); }

  engine::GameObject* box = nullptr;
  QuickDragClick* quick = nullptr;
  std::vector<std::string> log;
  engine::Gesture last;
};

TEST_F(QuickDragClickTest, AQuickMoveIsATapAndTheElementFollowsTheFinger) {
  EXPECT_EQ(quick->objectKind, engine::GestureObjectKind::UIElement);
  // Five moves of (40, 30) add up to (200, 150), the box's final place. Movement alone does not
  // make this a drag: the short touch ends in tap, not end, although drag was reported five times.
  DragBy({50, 0}, {40, 30}, 5);  // 6 frames, 0.1 s
  EXPECT_TRUE(engine::Vector2::Approximately(Anchored(box), {200, 150}, 1e-3f));
  EXPECT_EQ(box->GetTransform().GetSiblingIndex(), 1u);  // moved on top
  EXPECT_EQ(Count("start"), 1);
  EXPECT_EQ(log.front(), "start");
  EXPECT_EQ(Count("drag"), 5);
  EXPECT_EQ(Count("tap"), 1);
  EXPECT_EQ(Count("end"), 0);
  EXPECT_EQ(log.back(), "tap");
  // -1 means that no finger owns the element.
  EXPECT_EQ(quick->fingerIndex, -1);
  EXPECT_FALSE(quick->isOnDrag);
}

TEST_F(QuickDragClickTest, HoldingPastTheTimeLimitMakesADrag) {
  struct Case {
    int holdFrames;  // after 3 moving frames; 60 frames a second
    const char* ending;
  };
  // Three moving frames and 10 held ones last about 0.22 s and still tap, while 30 held ones bring
  // it to 0.55 s and end as a drag. The last case comes after the long one to show that no time is
  // carried over.
  for (Case c : {Case{10, "tap"}, Case{30, "end"}, Case{0, "tap"}}) {
    log.clear();
    DragBy({0, 0}, {20, 0}, 3, c.holdFrames);
    EXPECT_EQ(log.back(), c.ending) << c.holdFrames;
    EXPECT_EQ(Count("tap") + Count("end"), 1) << c.holdFrames;
    // The box followed the finger 60 units, so it goes back under the point where the next case
    // presses.
    box->GetRectTransform()->anchoredPosition = {0, 0};
  }
}

TEST_F(QuickDragClickTest, EachTouchIsTimedFromItsOwnStart) {
  // Two touches of 0.3 s each: together they pass the limit, each alone does not.
  for (int i = 0; i < 2; ++i) DragBy({0, 0}, {0, 0}, 0, 18);
  EXPECT_EQ(Count("tap"), 2);
  EXPECT_EQ(Count("end"), 0);
}

TEST_F(QuickDragClickTest, ASecondFingerOnAnOwnedElementIsIgnored) {
  d.PointerDown(Window({0, 0}), 0);
  d.StepFrame();
  d.PointerDown(Window({40, 40}), 1);
  d.StepFrame();
  // The second finger pressed inside the box and now moves 100 units. Neither this nor its lift
  // may move the box, raise an event or end the first finger's touch.
  d.PointerMove(Window({140, 40}), 1);
  d.StepFrame();
  EXPECT_EQ(quick->fingerIndex, 0);
  EXPECT_TRUE(engine::Vector2::Approximately(Anchored(box), {0, 0}, 1e-3f));
  d.PointerUp(Window({140, 40}), 1);
  d.StepFrame();
  EXPECT_EQ(log, std::vector<std::string>{"start"});
  d.PointerUp(Window({0, 0}), 0);
  d.StepFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"start", "tap"}));
  // The tap must carry the owning finger, not the one that was lifted first.
  EXPECT_EQ(last.fingerIndex, 0);
}

TEST_F(QuickDragClickTest, TouchesOffTheElementAndDeactivationLeaveItFree) {
  DragBy({400, 400}, {30, 0}, 3);
  EXPECT_TRUE(log.empty());
  d.PointerDown(Window({0, 0}), 0);
  d.StepFrame();
  box->SetActive(false);  // its lift is never heard
  d.PointerUp(Window({0, 0}), 0);
  d.StepFrame();
  box->SetActive(true);
  // Deactivation has to give up the finger itself. If 0 stayed here, the element would still count
  // as owned and ignore new touches.
  EXPECT_EQ(quick->fingerIndex, -1);
  DragBy({0, 0}, {0, 0}, 0, 2);
  // Both touches on the box started, but the first was cut off without an ending, which leaves one
  // tap.
  EXPECT_EQ(Count("start"), 2);
  EXPECT_EQ(Count("tap"), 1);
}

// A scene object with a collider, seen through a camera at the origin (100 window pixels a
// unit), without any UI.
TEST(QuickDragClickObject, ADragOnTheObjectMovesItAlongTheAllowedAxes) {
  engine::RegisterPhysicsComponents();
  engine::TestDriver d;
  engine::InstallUi(d.engine);
  engine::GestureSystem::Of(d.engine);
  d.engine.CreateGameObject("Camera")->AddComponent<engine::Camera>();
  auto* crate = d.engine.CreateGameObject("Crate");
  crate->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
  auto* quick = crate->AddComponent<QuickDragClick>();
  quick->axesAction = engine::AxesAction::X;
  // The crate has a collider and no UI element, so the kind is Object2D, where the canvas box
  // above gives UIElement.
  ASSERT_EQ(quick->objectKind, engine::GestureObjectKind::Object2D);
  std::vector<std::string> log;
  quick->onDragStart.AddListener([&](const engine::Gesture&) { log.push_back("start"); });
  quick->onDragEnd.AddListener([&](const engine::Gesture&) { log.push_back("end"); });
  quick->onTap.AddListener([&](const engine::Gesture&) { log.push_back("tap"); });
  d.StepFrame();

  // Grabbed 0.2 right of its centre; moved (+2, +1) units and held past the tap limit.
  engine::Vector2 at{560, 960};
  d.PointerDown(at);
  d.StepFrame();
  // Four moves add 200 pixels in x and -100 in y, which is 2 units right and 1 unit up, since
  // window y grows downwards.
  for (int i = 0; i < 4; ++i) {
    at = at + engine::Vector2{50, -25};
    d.PointerMove(at);
    d.StepFrame();
  }
  EXPECT_EQ(quick->fingerIndex, 0);
  // The grab offset is kept and taken off the pointer position: the pointer ends at 2.2, so the
  // centre lands on 2.0. The upward unit is dropped because only X is allowed.
  EXPECT_NEAR(quick->deltaPostion.x, 0.2f, 1e-3f);
  EXPECT_NEAR(crate->GetTransform().Position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(crate->GetTransform().Position().y, 0.0f, 1e-6f);
  d.StepSeconds(0.5);
  d.PointerUp(at);
  d.StepFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"start", "end"}));

  // A drag that starts beside the object is not its own.
  log.clear();
  // Starts 560 pixels above the centre line, or 5.6 units, far outside the 1 by 1 collider now at
  // x 2.
  d.Drag({540, 400}, {900, 400}, 4);
  EXPECT_TRUE(log.empty());
  EXPECT_NEAR(crate->GetTransform().Position().x, 2.0f, 1e-3f);
}

}  // namespace
}  // namespace game
