// The standard pop transition of a dialog: timings, eases and the deactivation after hiding.

#include <gtest/gtest.h>

#include "engine/core/RectTransform.h"
#include "engine/core/TestDriver.h"
#include "engine/tween/PopTransition.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

TEST(PopTransitionTest, ShowFadesAndScalesInHideReversesThenDeactivates) {
  TestDriver d(0.05);
  TweenManager::Of(d.engine);
  GameObject* dialog = d.engine.CreateGameObject("Dialog", nullptr, TransformKind::Rect, false);
  auto* black = d.engine.CreateGameObject("Black", dialog, TransformKind::Rect)->AddComponent<Image>();
  RectTransform* back = d.engine.CreateGameObject("Back", dialog, TransformKind::Rect)->GetRectTransform();
  auto* pop = dialog->AddComponent<PopTransition>();
  int hidden = 0;
  pop->onHidden.AddListener([&] { ++hidden; });
  dialog->SetActive(true);
  dialog->SetActive(false);

  pop->Show();
  EXPECT_TRUE(dialog->ActiveSelf());
  EXPECT_EQ(black->color, Color(0, 0, 0, 0));
  EXPECT_FLOAT_EQ(back->LocalScale().x, 0.0f);
  d.StepFrames(4);  // 0.2 s
  EXPECT_NEAR(back->LocalScale().x, EaseValue(Ease::OutBack, 0.5f), 1e-4f);
  EXPECT_GT(back->LocalScale().x, 1.0f);  // out-back overshoots half way through
  d.StepFrames(4);
  EXPECT_FLOAT_EQ(black->color.a, 0.8f);
  EXPECT_FLOAT_EQ(back->LocalScale().x, 1.0f);

  pop->Hide();
  d.StepFrames(4);  // 0.2 s: the backdrop is two thirds of the way, the box pulled back first
  EXPECT_LT(black->color.a, 0.8f * 0.5f);
  EXPECT_NEAR(back->LocalScale().x, 1.0f - EaseValue(Ease::InBack, 0.5f), 1e-4f);
  EXPECT_TRUE(dialog->ActiveSelf());
  d.StepFrames(4);
  EXPECT_FLOAT_EQ(black->color.a, 0.0f);
  EXPECT_FALSE(dialog->ActiveSelf());
  EXPECT_EQ(hidden, 1);
}

}  // namespace
}  // namespace engine
