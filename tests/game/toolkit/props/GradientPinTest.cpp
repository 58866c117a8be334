#include <cmath>

#include "game/toolkit/props/GradientPin.h"
#include "tests/game/toolkit/props/PropsFixture.h"

namespace game {
namespace {

class GradientPinTest : public testing::PropsFixture {
 protected:
  GradientPin* Pin(float angle) {
    auto* go = Element("Pin", {0, 0}, {400, 60});
    go->GetTransform().SetLocalRotation(angle);
    pin = go->AddComponent<GradientPin>();
    pin->finishDo.AddListener([this] { ++finished; });
    d.StepFrame();
    return pin;
  }
  GradientPin* pin = nullptr;
  int finished = 0;
};

// At 0° the direction is (1, 0): any upward movement, or more than 180/π ≈ 57.3 to the right
// in one report, slides it; anything else leaves it usable.
TEST_F(GradientPinTest, DragRulesAtZeroDegrees) {
  struct Case {
    engine::Vector2 move;  // one report, y up
    bool slides;
  };
  const Case cases[] = {{{0, 1}, true},    {{-40, 2}, true},  {{58, 0}, true},  {{57, 0}, false},
                        {{30, -5}, false}, {{-80, 0}, false}, {{0, -60}, false}};
  Pin(0.0f);
  for (const Case& c : cases)
    EXPECT_EQ(pin->DragSlides(c.move.x, c.move.y), c.slides) << c.move.x << ", " << c.move.y;

  // Through the event system: a small rightward drag leaves it usable, an upward one slides it.
  DragBy({0, 0}, {20, 0}, 3);
  EXPECT_FALSE(pin->IsMoved());
  EXPECT_EQ(finished, 0);
  DragBy({0, 0}, {0, 20}, 3);
  EXPECT_TRUE(pin->IsMoved());
  EXPECT_EQ(finished, 1);
  d.StepSeconds(1.1);
  EXPECT_TRUE(engine::Vector2::Approximately(Anchored(&pin->GetGameObject()), {1600, 0}, 1e-2f));
}

TEST_F(GradientPinTest, TapSlidesAlongTheNormalisedAngleOnce) {
  Pin(-330.0f);  // 30°
  EXPECT_NEAR(pin->Angle(), 30.0f, 1e-3f);
  d.Tap(Window({0, 0}));
  EXPECT_EQ(finished, 1);
  d.StepSeconds(1.1);
  const float c = std::cos(30.0f * engine::kDeg2Rad), s = std::sin(30.0f * engine::kDeg2Rad);
  EXPECT_TRUE(engine::Vector2::Approximately(Anchored(&pin->GetGameObject()), {1600 * c, 1600 * s}, 1e-1f));
  pin->onClick();
  EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace game
