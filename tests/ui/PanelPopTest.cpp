// The standard pop transition of dialog panels at known points.

#include <gtest/gtest.h>

#include "engine/tween/Ease.h"
#include "tests/ui/PanelFixture.h"

namespace ui {
namespace {

using testing::PopPanel;

// The fixture's constructor builds the panel inactive, so the first Show in each test is also its
// first activation. The expected times follow from a 0.05 s frame: four frames are 0.2 s.
class PanelPopTest : public testing::PanelFixture {
 protected:
  PanelPopTest() {
    panel = AddPanel<PopPanel>("Dialog", nullptr, false);
    // The layout has to exist before the two lookups below, because FindChild's result is
    // dereferenced straight away.
    AddDialogLayout(d.engine, &panel->GetGameObject());
    black = panel->GetGameObject().FindChild("Black")->GetComponent<engine::Image>();
    back = &panel->GetGameObject().FindChild("Back")->GetTransform();
  }
  PopPanel* panel = nullptr;
  engine::Image* black = nullptr;
  engine::Transform* back = nullptr;
};

TEST_F(PanelPopTest, OpensWithAFadeAndAnOutBackScale) {
  panel->Show();
  EXPECT_EQ(black->color, engine::Color(0, 0, 0, 0));
  EXPECT_FLOAT_EQ(back->LocalScale().x, 0.0f);
  d.StepFrames(4);  // 0.2 s
  // Halfway through the 0.4 s scale, progress is 0.2 / 0.4 = 0.5, hence the ease sampled at 0.5.
  EXPECT_NEAR(back->LocalScale().x, engine::EaseValue(engine::Ease::OutBack, 0.5f), 1e-4f);
  EXPECT_GT(black->color.a, 0.0f);
  EXPECT_LT(black->color.a, 0.8f);
  d.StepFrames(2);  // 0.3 s: the fade is done
  EXPECT_FLOAT_EQ(black->color.a, 0.8f);
  // Out-back overshoots before it settles, so the scale may be above 1 here. Only an upper bound
  // is checked, and the exact 1.0 comes two frames later.
  EXPECT_LT(back->LocalScale().x, 1.1f);
  d.StepFrames(2);  // 0.4 s
  EXPECT_FLOAT_EQ(back->LocalScale().x, 1.0f);
}

TEST_F(PanelPopTest, HideDeactivatesAndCallsBackOnlyAfterTheScaleCompletes) {
  panel->Show();
  // Eight frames are 0.4 s, so the opening has finished and the close starts from scale 1 and
  // alpha 0.8.
  d.StepFrames(8);
  int hidden = 0;
  panel->OnPanelHide([&](const std::any&) { ++hidden; });
  panel->Hide();
  EXPECT_FALSE(panel->isShowIng);  // at once
  d.StepFrames(4);                 // 0.2 s
  // In-back first moves the wrong way, so its value at 0.5 is negative and the box is slightly
  // larger than full size here.
  EXPECT_NEAR(back->LocalScale().x, 1.0f - engine::EaseValue(engine::Ease::InBack, 0.5f), 1e-4f);
  d.StepFrames(2);  // 0.3 s: the backdrop is clear, the box still closing
  EXPECT_FLOAT_EQ(black->color.a, 0.0f);
  EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
  EXPECT_EQ(hidden, 0);
  d.StepFrame();
  EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
  d.StepFrame();  // 0.4 s
  EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
  EXPECT_EQ(hidden, 1);
}

TEST_F(PanelPopTest, ShowDuringTheClosingAnimationStaysOpen) {
  panel->Show();
  d.StepFrames(8);
  int hidden = 0;
  panel->OnPanelHide([&](const std::any&) { ++hidden; });
  panel->Hide();
  d.StepFrames(3);
  panel->Show();
  // Twelve frames are 0.6 s, longer than both the 0.25 s left of the interrupted close and a full
  // 0.4 s opening. A completion left over from that close would have deactivated the panel and
  // raised the counter by now.
  d.StepFrames(12);
  EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
  EXPECT_TRUE(panel->isShowIng);
  EXPECT_FLOAT_EQ(back->LocalScale().x, 1.0f);
  EXPECT_FLOAT_EQ(black->color.a, 0.8f);
  EXPECT_EQ(hidden, 0);
}

}  // namespace
}  // namespace ui
