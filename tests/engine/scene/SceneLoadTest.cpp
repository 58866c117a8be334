// Scene files replace the active scene; a broken one leaves it alone.

#include "engine/core/RectTransform.h"
#include "engine/scene/SceneWriter.h"
#include "engine/scene/Spinner.h"
#include "tests/engine/scene/SceneTest.h"

namespace scenetest {
namespace {

using engine::GameObject;

TEST_F(SceneTest, LoadSceneReplacesTheActiveSceneAndKeepsPersistentObjects) {
  GameObject* old = engine.CreateGameObject("Old");
  engine::Handle<GameObject> oldHandle(old);
  GameObject* keeper = engine.CreateGameObject("Keeper");
  engine.DontDestroyOnLoad(*keeper);

  ASSERT_TRUE(content.LoadScene("level"));
  EXPECT_FALSE(oldHandle);
  EXPECT_NE(engine.FindByName("Keeper"), nullptr);
  engine::Scene& scene = engine.ActiveScene();
  ASSERT_EQ(scene.RootCount(), 4u);
  EXPECT_EQ(scene.Roots()[0]->Name(), "Camera");
  EXPECT_EQ(scene.Roots()[2]->Name(), "Board");
  GameObject* wheel = engine.FindByPath("Wheel");
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->GetComponent<Receiver>()->buddy.Get(), engine.FindByPath("Board"));
  EXPECT_FLOAT_EQ(wheel->GetComponent<Receiver>()->awakeSpeed, 2.0f);
  auto* panel = engine.FindByPath("Canvas/Panel")->GetRectTransform();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetRect().Size(), engine::Vector2(1080, 1920));

  // The scene runs: the spinner turns at its loaded speed.
  driver.StepFrames(30);
  EXPECT_NEAR(wheel->GetTransform().LocalRotation(), 180.0f * 29 / 60.0f, 3.1f);
}

TEST_F(SceneTest, TheEngineLoadsScenesByNameThroughTheInstalledLoader) {
  content.InstallSceneLoader();
  engine.LoadScene("level");
  driver.StepFrame();  // the load happens at the end of the frame
  EXPECT_NE(engine.FindByPath("Board/Left/Child"), nullptr);
  EXPECT_EQ(engine.ActiveScene().Name(), "level");
}

TEST_F(SceneTest, ABrokenSceneLeavesTheCurrentSceneUntouched) {
  engine::Handle<GameObject> old(engine.CreateGameObject("Old"));
  engine::ContentErrors errors;
  EXPECT_FALSE(content.LoadScene("broken", &errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].file.find("fixtures/scenes/broken.json"), std::string::npos) << errors[0].ToString();
  EXPECT_NE(errors[0].message.find("bad JSON"), std::string::npos);
  EXPECT_TRUE(old);
  EXPECT_FALSE(content.LoadScene("missing", &errors));
  EXPECT_EQ(errors.back().message, "cannot open the file");
  EXPECT_FALSE(content.LoadScene("../scenes/level", &errors));
  EXPECT_NE(errors.back().message.find("not a scene name"), std::string::npos);
  EXPECT_TRUE(old);
}

// The compiled objects themselves go live: every load reads the file again, and the cached
// prefabs (asked for before or after a load) stay cached and untouched.
TEST_F(SceneTest, EachLoadBuildsTheSceneAfreshAndKeepsAskedForPrefabs) {
  const engine::Prefab* pinboard = content.LoadPrefab("prefabs/pinboard");
  ASSERT_NE(pinboard, nullptr);
  for (int load = 0; load < 3; ++load) {
    ASSERT_TRUE(content.LoadScene("level")) << load;
    GameObject* board = engine.FindByPath("Board");
    ASSERT_NE(board, nullptr) << load;
    EXPECT_EQ(&board->GetScene(), &engine.ActiveScene());
    EXPECT_TRUE(board->ActiveInHierarchy());
    EXPECT_EQ(engine.FindByPath("Wheel")->GetComponent<Receiver>()->buddy.Get(), board) << load;
    EXPECT_EQ(board->GetComponent<Everything>()->object.Get(), engine.FindByPath("Board/Left/Child")) << load;
    EXPECT_EQ(engine.ActiveScene().RootCount(), 4u) << load;
    // Change the live scene: the next load must not see it.
    engine.DestroyImmediate(engine.FindByPath("Wheel"));
    const engine::Prefab* boardPrefab = content.LoadPrefab("prefabs/board");
    ASSERT_NE(boardPrefab, nullptr);
    EXPECT_EQ(content.LoadPrefab("prefabs/pinboard"), pinboard);
    EXPECT_FALSE(boardPrefab->Root().ActiveSelf());
    GameObject* copy = engine::Instantiate(*boardPrefab);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Everything>()->object.Get(), copy->FindChild("Left/Child"));
  }
}

TEST_F(SceneTest, WrittenSceneLoadsBackTheSame) {
  ASSERT_TRUE(content.LoadScene("level"));
  nlohmann::json first = engine::WriteScene(engine.ActiveScene());
  auto again = Compile(first.dump(), engine::FileKind::Scene);
  ASSERT_NE(again, nullptr) << first.dump(2);
  engine::TestDriver other;
  engine::InstantiateRoots(*again, engine.ActiveScene());
  // Copies of the same scene written out again give the same document (paths are by name).
  engine::Scene& scene = engine.ActiveScene();
  nlohmann::json twice = engine::WriteScene(scene);
  ASSERT_EQ(twice["objects"].size(), 8u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(twice["objects"][i], twice["objects"][i + 4]) << i;
  EXPECT_EQ(first["objects"][1]["components"][0],
            nlohmann::json::parse(R"({"type": "Spinner", "fields": {"speed": 180.0}})"));
}

}  // namespace
}  // namespace scenetest
