#include "engine/render/Display.h"
#include "game/toolkit/DragAndClick.h"
#include "game/toolkit/DragLimit.h"
#include "game/toolkit/InitialPosition.h"
#include "tests/game/toolkit/ToolkitFixture.h"

namespace game {
namespace {

class PositionTest : public testing::ToolkitFixture {};

TEST_F(PositionTest, InitialPositionPutsEveryObjectBackAtDepthZero) {
  auto* board = Element("Board", {100, 50}, {800, 800});
  auto* a = Element("A", {-200, 0}, {100, 100}, board);
  auto* b = Element("B", {150, 300}, {100, 100}, board);
  auto* keeper = d.engine.CreateGameObject("Keeper", nullptr, engine::TransformKind::Plain, false);
  auto* init = keeper->AddComponent<InitialPosition>();
  init->gameObjectList = {engine::Handle<engine::GameObject>(a), engine::Handle<engine::GameObject>(b)};
  keeper->SetActive(true);
  ASSERT_EQ(init->initialPositionList.size(), 2u);
  EXPECT_TRUE(engine::Vector2::Approximately(init->initialPositionList[0], {-100, 50}, 1e-3f));
  EXPECT_TRUE(engine::Vector2::Approximately(init->initialPositionList[1], {250, 350}, 1e-3f));

  for (int round = 0; round < 2; ++round) {
    a->GetTransform().SetLocalPosition({400, -400, 7});
    b->GetTransform().SetPosition({-999, 12, 3});
    init->ReturnInitialPosition();
    EXPECT_TRUE(engine::Vector2::Approximately(Anchored(a), {-200, 0}, 1e-3f));
    EXPECT_TRUE(engine::Vector2::Approximately(Anchored(b), {150, 300}, 1e-3f));
    EXPECT_FLOAT_EQ(a->GetTransform().LocalPosition().z, 0.0f);
    EXPECT_FLOAT_EQ(b->GetTransform().LocalPosition().z, 0.0f);
  }
  // An object destroyed since is skipped; the others still return.
  d.engine.DestroyImmediate(a);
  b->GetTransform().SetPosition({0, 0, 0});
  init->ReturnInitialPosition();
  EXPECT_TRUE(engine::Vector2::Approximately(Anchored(b), {150, 300}, 1e-3f));
}

TEST_F(PositionTest, DragLimitKeepsThePivotOnScreen) {
  // The board is offset, so the bounds are in its local space.
  auto* board = Element("Board", {100, 200}, {800, 800});
  auto* ball = Element("Ball", {0, 0}, {200, 200}, board);
  auto* limit = ball->AddComponent<DragLimit>();
  ball->AddComponent<DragAndClick>();
  EXPECT_FLOAT_EQ(limit->minX, -640.0f);
  EXPECT_FLOAT_EQ(limit->maxX, 440.0f);
  EXPECT_FLOAT_EQ(limit->minY, -1160.0f);
  EXPECT_FLOAT_EQ(limit->maxY, 760.0f);
  d.StepFrame();

  // Dragged far past the right edge and up: held at the corner; inside it follows freely.
  // The drag moves it from where the drag began, one move past the press.
  DragBy({100, 200}, {200, 250}, 5);
  EXPECT_TRUE(engine::Vector2::Approximately(Anchored(ball), {440, 760}, 1e-3f));
  DragBy({540, 960}, {-100, -100}, 3);
  EXPECT_TRUE(engine::Vector2::Approximately(Anchored(ball), {240, 560}, 1e-3f));
  ball->GetTransform().SetLocalPosition({-5000, -5000, 4});
  d.StepFrame();
  EXPECT_EQ(ball->GetTransform().LocalPosition(), (engine::Vector3{-640, -1160, 0}));
}

TEST_F(PositionTest, DragLimitBoundsFollowTheWindowShape) {
  // A wider window letterboxes the canvas: the screen edges lie beyond the canvas sides.
  engine::Display::Of(d.engine).SetSize({1440, 1920});
  auto* ball = Element("Ball", {0, 0});
  auto* limit = ball->AddComponent<DragLimit>();
  EXPECT_FLOAT_EQ(limit->minX, -720.0f);
  EXPECT_FLOAT_EQ(limit->maxX, 720.0f);
  EXPECT_FLOAT_EQ(limit->minY, -960.0f);
  EXPECT_FLOAT_EQ(limit->maxY, 960.0f);
}

}  // namespace
}  // namespace game
