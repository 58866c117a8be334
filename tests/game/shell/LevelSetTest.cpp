// Replayable playfields, numbered hint markers and the wrong-answer flash.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shell/LevelSet.h"
#include "game/shell/PinTips.h"
#include "game/shell/WrongClick.h"
#include "tests/game/shell/ShellFixture.h"

namespace game {
namespace {

// Builds one level whose LevelSet plays on a copy of the playfield. Tests should reach objects
// through curGame, since the playfield built here becomes the hidden authoring copy.
class LevelSetTest : public testing::ShellFixture {
 protected:
  // Level root with a LevelSet; its first child is the playfield holding a movable "Box" and
  // three hint markers, each with a Text child.
  LevelSet* BuildLevel() {
    // Kept inactive until the end, because LevelSet copies its first child on waking and the
    // playfield must be complete by then.
    engine::GameObject* root = d.engine.CreateGameObject("Level", nullptr, engine::TransformKind::Plain, false);
    engine::GameObject* field = d.engine.CreateGameObject("Playfield", root);
    // A pose away from the origin, with a rotation, makes a copy placed at the default pose fail
    // the comparison.
    field->GetTransform().SetLocalPosition({2, 3, 0});
    field->GetTransform().SetLocalRotation(30);
    d.engine.CreateGameObject("Box", field);
    auto* tips = field->AddComponent<PinTips>();
    for (const char* name : {"PinA", "PinB", "PinC"}) {
      engine::GameObject* marker = d.engine.CreateGameObject(name, field, engine::TransformKind::Rect);
      d.engine.CreateGameObject("Label", marker, engine::TransformKind::Rect)->AddComponent<engine::Text>();
      // The order of this list, not the marker names, decides the numbers shown.
      tips->NumTexts.emplace_back(marker);
    }
    auto* set = root->AddComponent<LevelSet>();
    root->SetActive(true);
    return set;
  }

  static std::string Label(engine::GameObject* game, const char* marker) {
    return game->FindChild(std::string(marker) + "/Label")->GetComponent<engine::Text>()->text;
  }
};

// The authored playfield stays hidden as the source for copies, and the copy sits beside it under
// the same parent with an equal world pose.
TEST_F(LevelSetTest, PlayHappensOnAFreshCopyAtTheAuthoredPose) {
  LevelSet* set = BuildLevel();
  engine::GameObject* authored = set->perfab.Get();
  engine::GameObject* game = set->curGame.Get();
  ASSERT_TRUE(authored && game);
  EXPECT_NE(authored, game);
  EXPECT_FALSE(authored->ActiveSelf());
  EXPECT_TRUE(game->ActiveInHierarchy());
  EXPECT_EQ(game->GetTransform().Parent(), &set->GetTransform());
  EXPECT_EQ(game->GetTransform().Position(), authored->GetTransform().Position());
  EXPECT_FLOAT_EQ(game->GetTransform().Rotation(), 30.0f);
}

TEST_F(LevelSetTest, ReplayStartsFromTheAuthoredStateWithHiddenMarkers) {
  LevelSet* set = BuildLevel();
  engine::GameObject* first = set->curGame.Get();
  engine::Handle<engine::GameObject> firstHandle(first);
  // Moving the box and showing the tips alters only the live copy, so the next copy must show
  // neither change.
  first->FindChild("Box")->GetTransform().SetLocalPosition({9, 9, 0});
  set->showTip();
  EXPECT_TRUE(first->GetComponent<PinTips>()->isShow);

  // ClearGame hides the old copy and leaves its destruction for later; LoadGame then makes a new
  // one from the authoring copy, so both exist for a short while.
  set->ClearGame();
  set->LoadGame();
  EXPECT_FALSE(first->ActiveSelf());  // hidden at once
  engine::GameObject* second = set->curGame.Get();
  ASSERT_NE(second, first);
  EXPECT_EQ(second->FindChild("Box")->GetTransform().LocalPosition(), engine::Vector3(0, 0, 0));
  EXPECT_FALSE(second->GetComponent<PinTips>()->isShow);
  for (const char* pin : {"PinA", "PinB", "PinC"}) EXPECT_FALSE(second->FindChild(pin)->ActiveSelf()) << pin;
  // Numbering starts from 1 again on the new copy, so the third marker reads 3 and not 6.
  EXPECT_EQ(Label(second, "PinC"), "3");

  d.StepFrame();  // 0.05 s: not yet destroyed
  EXPECT_TRUE(firstHandle.IsAlive());
  // Two more frames bring the total to 0.15 s, by which time the delayed destruction has happened.
  d.StepFrames(2);
  EXPECT_FALSE(firstHandle.IsAlive());
  EXPECT_EQ(set->GetTransform().ChildCount(), 2u);  // the authoring copy and the live one
}

TEST_F(LevelSetTest, MarkersAreNumberedInListOrderAndRevealedOnce) {
  LevelSet* set = BuildLevel();
  engine::GameObject* game = set->curGame.Get();
  auto* tips = game->GetComponent<PinTips>();
  EXPECT_EQ(Label(game, "PinA"), "1");
  EXPECT_EQ(Label(game, "PinB"), "2");
  EXPECT_EQ(Label(game, "PinC"), "3");
  // The label takes no pointer hits, so it does not block what lies beneath it.
  EXPECT_FALSE(game->FindChild("PinA/Label")->GetComponent<engine::Text>()->raycastTarget);
  // After numbering, startNum holds the last number given out, here 3 for three markers.
  EXPECT_EQ(tips->startNum, 3);
  EXPECT_FALSE(game->FindChild("PinA")->ActiveSelf());

  tips->Show();
  EXPECT_TRUE(game->FindChild("PinB")->ActiveSelf());
  // Hiding one marker by hand exposes a second Show that would activate the markers again.
  game->FindChild("PinB")->SetActive(false);
  tips->Show();  // a second Show changes nothing
  EXPECT_FALSE(game->FindChild("PinB")->ActiveSelf());
}

TEST_F(LevelSetTest, TheTKeyRevealsTheMarkers) {
  LevelSet* set = BuildLevel();
  engine::GameObject* game = set->curGame.Get();
  d.StepFrame();
  // Another key comes first to prove that the reveal is tied to 't' and not to any key press.
  d.PressKey('x');
  EXPECT_FALSE(game->FindChild("PinA")->ActiveSelf());
  d.PressKey('t');
  EXPECT_TRUE(game->GetComponent<PinTips>()->isShow);
  EXPECT_TRUE(game->FindChild("PinA")->ActiveSelf());
}

TEST_F(LevelSetTest, WrongClickFlashesTheMarkForOneSecond) {
  // Created inactive so that the mark is assigned before WrongClick wakes.
  engine::GameObject* answer = d.engine.CreateGameObject("Answer", nullptr, engine::TransformKind::Rect, false);
  engine::GameObject* mark = d.engine.CreateGameObject("Wrong", nullptr, engine::TransformKind::Rect, false);
  auto* wrong = answer->AddComponent<WrongClick>();
  wrong->wrong = engine::Handle<engine::GameObject>(mark);
  answer->SetActive(true);
  auto* button = answer->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr);  // added when missing

  engine::LogCapture log;
  button->Press();
  EXPECT_TRUE(log.Contains("pointer up"));
  EXPECT_TRUE(mark->ActiveSelf());
  // The mark is still there at 0.95 s and gone by 1.05 s, which brackets the one-second flash.
  d.StepSeconds(0.95);
  EXPECT_TRUE(mark->ActiveSelf());
  d.StepSeconds(0.1);
  EXPECT_FALSE(mark->ActiveSelf());
}

// Here the mark handle is left empty, so a press does not even log. A button already on the object
// is kept, and no second one is added.
TEST_F(LevelSetTest, WrongClickWithoutAMarkDoesNothing) {
  engine::GameObject* answer = d.engine.CreateGameObject("Answer", nullptr, engine::TransformKind::Rect);
  auto* existing = answer->AddComponent<engine::Button>();
  answer->AddComponent<WrongClick>();
  EXPECT_EQ(answer->GetComponents<engine::Button>().size(), 1u);
  engine::LogCapture log;
  existing->Press();
  EXPECT_FALSE(log.Contains("pointer up"));
}

}  // namespace
}  // namespace game
