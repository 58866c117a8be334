/*
 * Checks a pin that slides away once in its own direction, after a tap or a drag, and raises the
 * event of that direction. Each case builds a fresh pin with MakePin, sends input, compares the
 * raised names and the final position, then destroys the pin with Reset. The fresh pin is needed
 * because one tap or drag uses a pin up, whether or not it moved.
 */
#include "game/toolkit/PinDrag.h"

#include "engine/ui/Button.h"
#include "tests/game/toolkit/ToolkitFixture.h"

namespace game {
namespace {

class PinDragTest : public testing::ToolkitFixture {
 protected:
  // Overwrites pinObject and pin, so Reset has to run before the next call or the earlier pin
  // stays on the canvas under the new one.
  PinDrag* MakePin(PinDir dir) {
    pinObject = Element("Pin", {0, 0}, {120, 400});
    pin = pinObject->AddComponent<PinDrag>();
    pin->curPinDir = dir;
    for (auto [event, name] : {std::pair{&pin->upDrag, "up"}, std::pair{&pin->downDrag, "down"},
                               std::pair{&pin->rightDrag, "right"}, std::pair{&pin->leftDrag, "left"}})
      event->AddListener([this, name = std::string(name)] { raised.push_back(name); });
    d.StepFrame();
    return pin;
  }
  // Leaves pin pointing at the destroyed component, so it must not be used until MakePin sets it
  // again.
  void Reset() {
    if (pinObject) d.engine.DestroyImmediate(pinObject);
    pinObject = nullptr;
    raised.clear();
  }

  engine::GameObject* pinObject = nullptr;
  PinDrag* pin = nullptr;
  std::vector<std::string> raised;
};

TEST_F(PinDragTest, ATapSlidesThePinItsWay) {
  struct Case {
    PinDir dir;
    const char* event;
    engine::Vector2 end;
  };
  // The four straight directions travel 1600 units. RightUp has no event and no travel, yet a tap
  // still marks it as moved.
  const Case cases[] = {{PinDir::Up, "up", {0, 1600}},
                        {PinDir::Down, "down", {0, -1600}},
                        {PinDir::Right, "right", {1600, 0}},
                        {PinDir::Left, "left", {-1600, 0}},
                        {PinDir::RightUp, nullptr, {0, 0}}};
  for (const Case& c : cases) {
    MakePin(c.dir);
    EXPECT_NE(pinObject->GetComponent<engine::Button>(), nullptr);
    d.Tap(Window({0, 0}));
    EXPECT_TRUE(pin->IsMoved());
    EXPECT_EQ(raised, c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
    d.StepSeconds(0.3);
    if (c.event) EXPECT_GT(Anchored(pinObject).Magnitude(), 1.0f);  // under way
    // With the 0.3 s above this makes 0.7 s, by which time the slide has ended.
    d.StepSeconds(0.4);
    EXPECT_TRUE(engine::Vector2::Approximately(Anchored(pinObject), c.end, 1e-2f)) << (c.event ? c.event : "RightUp");
    d.Tap(Window(Anchored(pinObject)));  // used up
    EXPECT_EQ(raised.size(), c.event ? 1u : 0u);
    Reset();
  }
}

TEST_F(PinDragTest, OnlyADragAlongThePinMovesItAndAnyDragUsesItUp) {
  struct Case {
    PinDir dir;
    engine::Vector2 step;  // canvas units per frame, y up
    const char* event;     // null: against the pin
  };
  // The larger part of the movement decides the direction: (5, -30) counts as down, while (30, 10)
  // counts as sideways and fails on an Up pin. The even diagonal does nothing for RightUp.
  const Case cases[] = {
      {PinDir::Up, {0, 30}, "up"},         {PinDir::Up, {0, -30}, nullptr},   {PinDir::Up, {30, 10}, nullptr},
      {PinDir::Down, {5, -30}, "down"},    {PinDir::Right, {30, 5}, "right"}, {PinDir::Right, {-30, 0}, nullptr},
      {PinDir::Left, {-30, -10}, "left"},  {PinDir::RightUp, {30, 30}, nullptr},
  };
  for (const Case& c : cases) {
    MakePin(c.dir);
    DragBy({0, 0}, c.step, 4);
    EXPECT_TRUE(pin->IsMoved());
    EXPECT_EQ(raised, c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{})
        << static_cast<int>(c.dir) << " dragged " << c.step.x << ", " << c.step.y;
    d.StepSeconds(0.7);
    // 1000 lies well between no slide and the full 1600, so the check does not depend on the exact
    // end point.
    const bool moved = Anchored(pinObject).Magnitude() > 1000.0f;
    EXPECT_EQ(moved, c.event != nullptr);
    // Neither a later tap nor a later drag along the pin's way moves it again.
    const engine::Vector2 at = Anchored(pinObject);
    d.Tap(Window(at));
    DragBy(at, {0, 30}, 4);
    // Long enough for a whole slide, so a pin that had started again would be far from its old
    // place by now.
    d.StepSeconds(0.7);
    EXPECT_TRUE(engine::Vector2::Approximately(Anchored(pinObject), at, 1e-2f));
    EXPECT_EQ(raised.size(), c.event ? 1u : 0u);
    Reset();
  }
}

}  // namespace
}  // namespace game
