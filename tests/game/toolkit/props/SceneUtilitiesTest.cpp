/*
 * These tests build small scenes from UI elements, attach one of the small scene props, step
 * frames and check what it changed. Several props find their objects by name, so the named objects
 * are created before the frame that starts the prop. Two tests also destroy the prop's object and
 * step once more, because the colour and the sibling order are put back when the prop goes. The
 * last test covers bad references, first through the content check and then through the log at run
 * time.
 */
#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/ui/Text.h"
#include "game/toolkit/props/ChangePos.h"
#include "game/toolkit/props/ChangeSiblingIndex.h"
#include "game/toolkit/props/ChangeTextColor.h"
#include "game/toolkit/props/ControlCharaMove.h"
#include "game/toolkit/props/FlowLight.h"
#include "game/toolkit/props/TriggerEvent.h"
#include "game/toolkit/props/WaterCameraSet.h"
#include "tests/game/toolkit/props/PropsFixture.h"

namespace game {
namespace {

class SceneUtilitiesTest : public testing::PropsFixture {};

TEST_F(SceneUtilitiesTest, ChangeTextColorRecoloursTheQuestionUntilTheLevelGoes) {
  auto* question = Element("QuestionText", {0, 800});
  auto* label = question->AddComponent<engine::Text>();
  label->text = "Which one is heavier?";
  label->color = engine::Color{0.1f, 0.2f, 0.3f, 1.0f};
  auto* level = Element("Level", {0, 0});
  // The copy sits under the level, so it is destroyed along with it, while the question label
  // stays outside and can be checked afterwards.
  auto* copy = Element("Copy", {0, 0}, {100, 100}, level)->AddComponent<engine::Text>();
  auto* change = level->AddComponent<ChangeTextColor>();
  change->color = engine::Color{1, 0, 0, 1};
  change->question = copy;
  int raised = 0;
  change->events.AddListener([&] { ++raised; });
  // The prop works on its first frame: it finds "QuestionText" by name, recolours its label and
  // raises the event once.
  d.StepFrame();
  EXPECT_EQ(label->color, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(raised, 1);
  // SetText carries the question's wording into the Text set as `question`; until then the copy
  // has no text of its own from this test.
  change->SetText();
  EXPECT_EQ(copy->text, "Which one is heavier?");
  d.engine.Destroy(level);
  d.StepFrame();
  EXPECT_EQ(label->color, (engine::Color{0.1f, 0.2f, 0.3f, 1.0f}));

  // ChangOldColor: the colour at that moment is the one put back.
  auto* again = Element("Again", {0, 0})->AddComponent<ChangeTextColor>();
  d.StepFrame();
  // Green is remembered by ChangOldColor and blue is set afterwards. Getting green back shows that
  // the restored colour is neither the one found at start nor the one showing at destruction.
  label->color = engine::Color{0, 1, 0, 1};
  again->ChangOldColor();
  label->color = engine::Color{0, 0, 1, 1};
  d.engine.Destroy(&again->GetGameObject());
  d.StepFrame();
  EXPECT_EQ(label->color, (engine::Color{0, 1, 0, 1}));
}

TEST_F(SceneUtilitiesTest, SiblingSwapIsUndoneAndPositionsFollowNames) {
  auto* a = Element("A", {0, 0});
  Element("Between", {0, 0});
  auto* b = Element("B", {0, 0});
  auto* mark = Element("Mark", {250, -120});
  auto* util = Element("Util", {0, 0});
  auto* swap = util->AddComponent<ChangeSiblingIndex>();
  swap->name1 = "A";
  swap->name2 = "B";
  auto* pos = util->AddComponent<ChangePos>();
  pos->pos = "Mark";
  d.StepFrame();
  // A, Between and B start at indices 0, 1 and 2. The swap puts B at 0 and A at 2, and Between
  // keeps index 1.
  EXPECT_EQ(b->GetTransform().GetSiblingIndex(), 0u);
  EXPECT_EQ(a->GetTransform().GetSiblingIndex(), 2u);
  EXPECT_EQ(util->GetTransform().Position(), mark->GetTransform().Position());
  // Destroying the object that carries the swap undoes it, so A returns to 0 and B to 2 after the
  // next frame.
  d.engine.Destroy(util);
  d.StepFrame();
  EXPECT_EQ(a->GetTransform().GetSiblingIndex(), 0u);
  EXPECT_EQ(b->GetTransform().GetSiblingIndex(), 2u);
}

TEST_F(SceneUtilitiesTest, TriggerEventFiresOnTheTaggedColliderOnly) {
  Floor()->tag = "ground";
  // The container starts inactive, so the drop gets its Ball, its TriggerEvent and the tag to
  // listen for before any of them runs.
  auto* ball = Container("Ball");
  auto* drop = Drop(ball, {0, 0});
  drop->AddComponent<Ball>();
  auto* trigger = drop->AddComponent<TriggerEvent>();
  trigger->tagName = "ground";
  int hits = 0;
  trigger->tagCollisonEvent.AddListener([&] { ++hits; });
  Static("Shelf", {300, -200}, {100, 20}, "wall");
  ball->SetActive(true);
  // The drop's lower edge starts at y -20 and the floor's top is at -380, so it falls 360 units.
  // Landing counts as one hit, and resting on the floor afterwards adds none.
  d.StepSeconds(1.5);
  EXPECT_EQ(hits, 1);
}

TEST_F(SceneUtilitiesTest, WaterCameraSizeFollowsTheDeviceType) {
  // The fixture's 1080 x 1920 screen is an ordinary phone.
  auto* cam = d.engine.CreateGameObject("Camera");
  auto* camera = cam->AddComponent<engine::Camera>();
  // WaterCameraSet works on the Camera of its own object, so both components go on the same one.
  cam->AddComponent<WaterCameraSet>();
  d.StepFrame();
  EXPECT_EQ(camera->orthographicSize, 853.0f);
}

TEST_F(SceneUtilitiesTest, ControlCharaMoveShowsTheFramesOfTheLastDirection) {
  auto* chara = Element("Chara", {0, 0});
  auto* left = Element("Left", {0, 0}, {100, 100}, chara);
  auto* right = Element("Right", {0, 0}, {100, 100}, chara);
  for (auto* set : {left, right})
    for (int i = 0; i < 3; ++i) Element("F" + std::to_string(i), {0, 0}, {100, 100}, set);
  auto* move = chara->AddComponent<ControlCharaMove>();
  move->leftTran = left;
  move->rightTran = right;
  // This replaces the fixture's 0.02 s step, so the 0.45 s below is nine frames.
  d.dt = 0.05;
  d.StepFrame();
  // With no key pressed yet there is no direction to show, and the left set is hidden.
  EXPECT_FALSE(left->ActiveSelf());
  d.KeyDown(SDLK_a);
  d.StepSeconds(0.45);  // two frame steps
  EXPECT_TRUE(left->ActiveSelf());
  EXPECT_FALSE(right->ActiveSelf());
  // Two steps from frame 0 lead to frame 2, the last of the three children; the earlier frame is
  // hidden again.
  EXPECT_EQ(move->LeftFrame(), 2);
  EXPECT_TRUE(left->Children()[2]->ActiveSelf());
  EXPECT_FALSE(left->Children()[0]->ActiveSelf());
  d.KeyUp(SDLK_a);
  d.StepSeconds(0.5);
  EXPECT_EQ(move->LeftFrame(), 2);  // standing still
  EXPECT_TRUE(left->ActiveSelf());
}

// Bad scene data: the content check names the file and the JSON path; at run time a prop
// with a missing reference says so once and does nothing.
TEST_F(SceneUtilitiesTest, BadReferencesAreReportedWithFileAndPath) {
  engine::ContentLibrary content(d.engine, TP_SOURCE_DIR "/tests/game/toolkit/props/fixtures");
  // The errors are compared as a list below, so they are kept out of the log.
  content.SetLogErrors(false);
  engine::ContentErrors errors;
  content.CompileScene("scenes/broken_props", &errors);
  std::vector<std::string> lines;
  for (const auto& e : errors) lines.push_back(e.path + ": " + e.message);
  // Both faults must turn up in one pass and in document order: the first bad reference does not
  // end the check.
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "/objects/0/children/2/components/0/fields/rockTran: no object \"Canvas/Lava\" in this file",
                "/objects/0/children/3/components/0/fields/question: \"Canvas/Floor\" has no Text"}));

  // Capturing starts before the props are created, so a message written as early as their creation
  // is counted too.
  engine::LogCapture log;
  auto* pos = Element("Util", {0, 0})->AddComponent<ChangePos>();
  pos->pos = "Nowhere";
  Element("Frames", {0, 0})->AddComponent<ControlCharaMove>();
  Element("Colour", {0, 0})->AddComponent<ChangeTextColor>();
  // This object is created directly with no Image and no Camera, which gives both props below
  // something to miss.
  auto* bare = d.engine.CreateGameObject("Bare", canvas, engine::TransformKind::Rect);
  bare->AddComponent<FlowLight>();
  bare->AddComponent<WaterCameraSet>();
  // This is ten frames of 0.02 s. A count of exactly 1 for each message shows that it is not
  // repeated every frame.
  d.StepSeconds(0.2);
  EXPECT_EQ(log.Count("FlowLight on \"Canvas/Bare\": there is no Image to light; it does nothing"), 1u);
  EXPECT_EQ(log.Count("WaterCameraSet on \"Canvas/Bare\": there is no Camera on the object; it does nothing"), 1u);
  EXPECT_EQ(log.Count("ChangePos on \"Canvas/Util\": no scene object named \"Nowhere\"; it does nothing"),
            1u);
  EXPECT_EQ(log.Count("ControlCharaMove on \"Canvas/Frames\": leftTran is not set; it does nothing"), 1u);
  EXPECT_EQ(
      log.Count(
          "ChangeTextColor on \"Canvas/Colour\": no scene object named \"QuestionText\"; it does nothing"),
      1u);
}

}  // namespace
}  // namespace game
