// The attention hop: its schedule and its shape.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/Ease.h"
#include "tests/ui/PanelFixture.h"
#include "ui/UIJumpTween.h"

namespace ui {
namespace {

class UIJumpTweenTest : public testing::PanelFixture {
 protected:
  UIJumpTween* AddJump(engine::TestDriver& driver) {
    engine::GameObject* go = driver.engine.CreateGameObject("Button", nullptr, engine::TransformKind::Rect);
    go->GetRectTransform()->anchoredPosition = {10, 100};
    return go->AddComponent<UIJumpTween>();
  }
};

TEST_F(UIJumpTweenTest, FirstHopAfterTheDelayThenEveryLoopFromEachStart) {
  engine::TestDriver fine(1.0 / 64);  // exact binary steps: the timer reaches 0 on a frame
  engine::TweenManager::Of(fine.engine);
  UIJumpTween* jump = AddJump(fine);
  engine::RectTransform* rect = jump->GetGameObject().GetRectTransform();
  std::vector<double> starts;
  bool up = false;
  for (int frame = 1; frame <= 12 * 64; ++frame) {
    fine.StepFrame();
    const bool nowUp = rect->anchoredPosition.y > 100.0f + 1e-3f;
    if (nowUp && !up) starts.push_back(fine.engine.GetTime().ScaledTime());
    up = nowUp;
  }
  // Two hops per sequence, 0.5 s apart. Each frame's time counts down the timer, the first
  // frame's too; a hop rises in the frame the timer runs out.
  ASSERT_EQ(starts.size(), 8u);
  EXPECT_NEAR(starts[0], 2.0, 1e-9);
  for (size_t i = 0; i < starts.size(); i += 2) {
    EXPECT_NEAR(starts[i + 1] - starts[i], 0.5, 1e-9);
    if (i > 0) {
      EXPECT_NEAR(starts[i] - starts[i - 2], 3.0, 1e-9);
    }
  }
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 100.0f);  // every hop lands where it started
}

TEST_F(UIJumpTweenTest, HopSequenceHasFourStepsInOneSecond) {
  UIJumpTween* jump = AddJump(d);
  jump->delayTime = 0;  // the hop starts in the first frame
  jump->hight = 50;
  engine::RectTransform* rect = jump->GetGameObject().GetRectTransform();
  // 0.2 s into the last, 0.3 s out-back scale from the stretched pose.
  const float settling = 0.8f + 0.2f * engine::EaseValue(engine::Ease::OutBack, 0.2f / 0.3f);
  struct Point {
    int frame;  // 0.05 s each
    float y;
    float scaleX;
    float scaleY;
  };
  const Point points[] = {
      {6, 150, 0.8f, 1.15f},                                           // 0.3 s: up, stretched
      {10, 100, 1.0f, 1.0f},                                           // 0.5 s: down, scale back
      {16, 150, 0.8f, 1.15f},                                          // 0.8 s: up again
      {20, 100, settling, 1.15f - 0.15f * (settling - 0.8f) / 0.2f},  // 1.0 s: down, scale settling
      {22, 100, 1.0f, 1.0f},                                           // 1.1 s: all done
  };
  int frame = 0;
  for (const Point& p : points) {
    SCOPED_TRACE(p.frame);
    while (frame < p.frame) {
      d.StepFrame();
      ++frame;
    }
    EXPECT_NEAR(rect->anchoredPosition.y, p.y, 1e-3f);
    EXPECT_NEAR(rect->anchoredPosition.x, 10.0f, 1e-5f);
    EXPECT_NEAR(rect->LocalScale().x, p.scaleX, 1e-4f);
    EXPECT_NEAR(rect->LocalScale().y, p.scaleY, 1e-4f);
  }
  // Stopping it stops new hops.
  jump->active = false;
  d.StepSeconds(5.0);
  EXPECT_NEAR(rect->anchoredPosition.y, 100.0f, 1e-3f);
}

}  // namespace
}  // namespace ui
