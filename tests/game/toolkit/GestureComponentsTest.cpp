// The gesture components as a level wires them (fixtures/scenes/gestures.json): real fingers
// through the gesture library and the per-object gesture components' bindings.

#include <gmock/gmock.h>

#include "engine/core/Log.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/toolkit/LongTapAction.h"
#include "game/toolkit/MultiTouchAction.h"
#include "game/toolkit/SwipeAction.h"
#include "game/toolkit/ToolkitComponents.h"
#include "tests/game/toolkit/ToolkitFixture.h"

namespace game {
namespace {

class GestureComponentsTest : public testing::ToolkitFixture {
 protected:
  GestureComponentsTest() {
    RegisterToolkitComponents();
    d.engine.DestroyImmediate(canvas);
    auto& content =
        d.engine.AddSubsystem<engine::ContentLibrary>(d.engine, TP_SOURCE_DIR "/tests/game/toolkit/fixtures");
    loaded = content.LoadScene("scenes/gestures");
    d.StepFrame();
  }
  engine::GameObject* Find(const char* path) { return d.engine.FindByPath(path); }
  bool Shown(const char* path) { return Find(path)->ActiveSelf(); }
  std::string Count() { return Find("Canvas/Count")->GetComponent<engine::Text>()->text; }
  void Hold(engine::Vector2 at, double seconds, int finger = 0) {
    d.PointerDown(Window(at), finger);
    d.StepSeconds(seconds);
    d.PointerUp(Window(at), finger);
    d.StepFrame();
  }
  bool loaded = false;
};

TEST_F(GestureComponentsTest, LongTapCountsDownWhileHeldAndStartsAgainAfterARelease) {
  ASSERT_TRUE(loaded);
  engine::LogCapture log;
  auto* tap = Find("Canvas/Hold")->GetComponent<LongTapAction>();
  EXPECT_EQ(Count(), "3");
  // Let go with one second left: the label is back at 3 and nothing opened.
  Hold({-300, 500}, 2.1);
  EXPECT_EQ(Count(), "3");
  EXPECT_EQ(tap->temp, 3);
  EXPECT_FALSE(Shown("Canvas/Opened"));
  EXPECT_EQ(log.Count("Timer1 is up !!!"), 2u);
  // The timer of the running second was left as it was, so this hold ends a little early.
  const float left = tap->timer;
  EXPECT_LT(left, 1.0f);
  d.PointerDown(Window({-300, 500}), 0);
  d.StepSeconds(left + 1.9);
  EXPECT_EQ(Count(), "1");
  EXPECT_FALSE(Shown("Canvas/Opened"));
  d.StepSeconds(1.0);
  EXPECT_EQ(Count(), "0");
  EXPECT_TRUE(Shown("Canvas/Opened"));
  EXPECT_TRUE(tap->isCorrect);
  EXPECT_EQ(played, std::vector<engine::HapticKind>{engine::HapticKind::Success});
  // Done for good: holding on or letting go changes nothing.
  d.PointerUp(Window({-300, 500}), 0);
  d.StepFrame();
  Hold({-300, 500}, 3.5);
  EXPECT_EQ(Count(), "0");
  EXPECT_TRUE(Shown("Canvas/Opened"));
  EXPECT_EQ(played.size(), 1u);
}

TEST_F(GestureComponentsTest, AllThreeSpotsMustBeHeldTogether) {
  ASSERT_TRUE(loaded);
  const engine::Vector2 a{-300, 0}, b{0, 0}, c{300, 0};
  auto* multi = Find("Canvas/Spots")->GetComponent<MultiTouchAction>();
  // A and B go down; A lets go before C goes down.
  d.PointerDown(Window(a), 0);
  d.StepFrame();
  EXPECT_FALSE(Shown("Canvas/A/Spot"));
  EXPECT_TRUE(Shown("Canvas/A/Pressed"));
  d.PointerDown(Window(b), 1);
  d.StepFrame();
  d.PointerUp(Window(a), 0);
  d.StepFrame();
  EXPECT_FALSE(multi->IsHeld(Find("Canvas/A/Spot")));
  EXPECT_FALSE(Shown("Canvas/A/Spot"));  // released spots stay pressed-looking for now
  d.PointerDown(Window(c), 2);
  d.StepFrames(3);
  // Every spot was hidden: the one nobody holds, A, comes back; B and C stay pressed.
  EXPECT_TRUE(Shown("Canvas/A/Spot"));
  EXPECT_FALSE(Shown("Canvas/A/Pressed"));
  EXPECT_FALSE(Shown("Canvas/B/Spot"));
  EXPECT_FALSE(Shown("Canvas/C/Spot"));
  EXPECT_FALSE(Shown("Canvas/Right"));
  // A again while B and C are still down.
  d.PointerDown(Window(a), 3);
  d.StepFrames(2);
  EXPECT_TRUE(Shown("Canvas/Right"));
}

TEST_F(GestureComponentsTest, OneHeldSpotAtATimeNeverShowsRight) {
  ASSERT_TRUE(loaded);
  for (engine::Vector2 at :
       {engine::Vector2{-300, 0}, engine::Vector2{0, 0}, engine::Vector2{300, 0}, engine::Vector2{-300, 0}})
    Hold(at, 0.2);
  EXPECT_FALSE(Shown("Canvas/Right"));
}

TEST_F(GestureComponentsTest, SwipesOnThePadFadeThePictureAway) {
  ASSERT_TRUE(loaded);
  auto* picture = Find("Canvas/Picture")->GetComponent<engine::Graphic>();
  auto* swipe = Find("Canvas/SwipePad")->GetComponent<SwipeAction>();
  auto flick = [&](float y) { DragBy({-300, y}, {100, 0}, 6); };
  flick(-400);
  flick(-400);
  flick(-400);
  EXPECT_FLOAT_EQ(swipe->swipeNum, 185.0f);
  EXPECT_FLOAT_EQ(picture->color.a, 0.95f);
  flick(200);  // off the pad: not counted
  EXPECT_FLOAT_EQ(swipe->swipeNum, 185.0f);
  for (int i = 3; i < 29; ++i) flick(-400);
  EXPECT_TRUE(Shown("Canvas/Picture"));
  flick(-400);
  EXPECT_FALSE(Shown("Canvas/Picture"));
  EXPECT_TRUE(Shown("Canvas/Revealed"));
  EXPECT_EQ(played, std::vector<engine::HapticKind>{engine::HapticKind::Success});
}

TEST_F(GestureComponentsTest, TwoFingersSpreadingOnThePadConfirm) {
  ASSERT_TRUE(loaded);
  d.PointerDown(Window({-60, -750}), 0);
  d.PointerDown(Window({60, -750}), 1);
  d.StepFrame();
  EXPECT_FALSE(Shown("Canvas/Grown"));
  d.PointerMove(Window({-160, -750}), 0);
  d.PointerMove(Window({160, -750}), 1);
  d.StepFrame();
  EXPECT_TRUE(Shown("Canvas/Grown"));
  EXPECT_EQ(played, std::vector<engine::HapticKind>{engine::HapticKind::Success});
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(GestureComponentsContent, MissingOrWrongReferencesAreReportedWithTheirJsonPath) {
  RegisterToolkitComponents();
  engine::TestDriver d;
  auto& content =
      d.engine.AddSubsystem<engine::ContentLibrary>(d.engine, TP_SOURCE_DIR "/tests/game/toolkit/fixtures");
  content.SetLogErrors(false);
  engine::ContentErrors errors;
  EXPECT_FALSE(content.LoadScene("scenes/broken_gestures", &errors));
  std::vector<std::string> lines;
  for (const auto& e : errors) lines.push_back(e.path + ": " + e.message);
  const std::string c = "/objects/0/children/";
  const std::vector<std::string> expected = {
      c + "2/components/0/fields/touchList/0: MultiTouchAction on \"Spots\": \"Spot\" needs a parent whose "
          "second "
          "child (index 1) is its pressed look",
      c + "2/components/0/fields/touchList/1: MultiTouchAction on \"Spots\": the spot is missing",
      c + "3/components/0/fields/conditions: SpecialAction on \"Light\": needs at least one object to watch",
      c + "3/components/0/fields/goList/0: SpecialAction on \"Light\": ToLight needs an object with a "
          "RectMask as goList[0]",
      c + "3/components/0/fields/goList: SpecialAction on \"Light\": ToLight needs the object it shows as "
          "goList[1]",
      c + "4/components/0/fields/destination: SpecialAction on \"Fly\": ToMoveDisappear needs the "
          "destination the "
          "objects fly to",
      c + "5/components/0/fields/disappear: SwipeAction on \"Wipe\": needs the object that the swipes take "
          "away",
  };
  for (const std::string& line : expected) EXPECT_THAT(lines, ::testing::Contains(line));
  // A reference of the wrong kind is an error of the field itself; its component's checks
  // are skipped rather than run on defaults.
  EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith(c + "6/components/0/fields/text: ")));
  EXPECT_EQ(lines.size(), expected.size() + 1) << ::testing::PrintToString(lines);
  for (const auto& e : errors)
    EXPECT_THAT(e.file, ::testing::EndsWith("scenes/broken_gestures.json")) << e.path;
}

TEST_F(GestureComponentsTest, ASpotThatIsNotInTheListIsLoggedOnceAndIgnored) {
  ASSERT_TRUE(loaded);
  engine::LogCapture log;
  auto* multi = Find("Canvas/Spots")->GetComponent<MultiTouchAction>();
  for (int i = 0; i < 3; ++i) {
    multi->OnTouchEnter(Find("Canvas/Hold"));
    multi->OnTouchOver(nullptr);
  }
  EXPECT_EQ(log.Count("is not one of its touchList"), 1u);
  EXPECT_TRUE(Shown("Canvas/A/Spot"));
  EXPECT_FALSE(Shown("Canvas/Right"));
}

}  // namespace
}  // namespace game
