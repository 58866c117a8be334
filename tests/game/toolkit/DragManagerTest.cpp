/*
 * Tests a puzzle that compares the distance between two objects with a limit and then acts on the
 * result. LessThan and GreaterThan set change when their test passes, and ConvertAction or ToBig
 * consumes it. ConvertAction works once, guarded by flag, while ToBig works each time change is
 * set again.
 */
#include "game/toolkit/DragManager.h"

#include "tests/game/toolkit/ToolkitFixture.h"

namespace game {
namespace {

using engine::HapticKind;

class DragManagerTest : public testing::ToolkitFixture {
 protected:
  DragManagerTest() {
    disappear = Element("Key", {0, 0});
    appear = Element("Lock", {300, 0});
    flip = d.engine.CreateGameObject("Open", canvas);
    flip->SetActive(false);
    manager = d.engine.CreateGameObject("Puzzle")->AddComponent<DragManager>();
    manager->disappear = engine::Handle<engine::GameObject>(disappear);
    manager->appear = engine::Handle<engine::GameObject>(appear);
    manager->goList.emplace_back(flip);
    // Equals the starting gap between key and lock, so moving the key by one unit either way
    // crosses the limit.
    manager->maxDistance = 300.0f;
    manager->multiple = 2.0f;
  }
  void MoveKeyTo(float x) { disappear->GetRectTransform()->anchoredPosition = {x, 0}; }

  engine::GameObject* disappear = nullptr;
  engine::GameObject* appear = nullptr;
  engine::GameObject* flip = nullptr;
  DragManager* manager = nullptr;
};

TEST_F(DragManagerTest, DistanceTestsAreStrict) {
  struct Case {
    float keyX;  // the distance is 300 - keyX
    bool keyShown;
    bool less, greater;
  };
  const Case cases[] = {
      {0, true, false, false},  // exactly maxDistance: neither
      {1, true, true, false},   {-1, true, false, true},
      {1, false, false, false},  // hidden: LessThan does not pass
      {-1, false, false, true},  // ... but GreaterThan does
  };
  for (const Case& c : cases) {
    MoveKeyTo(c.keyX);
    disappear->SetActive(c.keyShown);
    EXPECT_FLOAT_EQ(manager->CheckDistance(), 300.0f - c.keyX);
    // Cleared before each call so that the result can only come from the test under check.
    manager->change = false;
    manager->LessThan();
    EXPECT_EQ(manager->change, c.less) << "LessThan at x " << c.keyX << (c.keyShown ? "" : " hidden");
    manager->change = false;
    manager->GreaterThan();
    EXPECT_EQ(manager->change, c.greater) << "GreaterThan at x " << c.keyX << (c.keyShown ? "" : " hidden");
  }
}

TEST_F(DragManagerTest, ConvertActionFiresOnceButToBigEveryTime) {
  manager->ConvertAction();  // nothing to consume yet
  // Here flag is true while ConvertAction can still fire and turns false once it has. A call
  // without change does not use it up.
  EXPECT_TRUE(manager->flag);
  EXPECT_TRUE(played.empty());

  MoveKeyTo(200);
  manager->LessThan();
  manager->ConvertAction();
  EXPECT_TRUE(flip->ActiveSelf());
  EXPECT_FALSE(manager->change);
  EXPECT_FALSE(manager->flag);
  manager->LessThan();
  manager->ConvertAction();
  EXPECT_TRUE(flip->ActiveSelf());  // not flipped back
  EXPECT_TRUE(manager->change);     // not consumed by a spent ConvertAction
  EXPECT_EQ(played.size(), 1u);

  // Consumes the change left by the spent ConvertAction, hides the key and multiplies the lock's
  // scale by 2.
  manager->ToBig();
  EXPECT_FALSE(manager->change);
  EXPECT_FALSE(disappear->ActiveSelf());
  EXPECT_FLOAT_EQ(appear->GetTransform().LocalScale().x, 2.0f);
  manager->ToBig();  // consumed: nothing
  EXPECT_FLOAT_EQ(appear->GetTransform().LocalScale().x, 2.0f);
  manager->GreaterThan();  // the hidden key is far enough away now
  // At x 200 the gap was only 100, so GreaterThan could not pass. At -500 it is 800, over the
  // limit of 300, and being hidden does not matter to this test.
  MoveKeyTo(-500);
  manager->GreaterThan();
  manager->ToBig();
  EXPECT_FLOAT_EQ(appear->GetTransform().LocalScale().x, 4.0f);
  // One success from ConvertAction and one from each of the two ToBig calls that found change set.
  EXPECT_EQ(played, (std::vector<HapticKind>{HapticKind::Success, HapticKind::Success, HapticKind::Success}));
}

}  // namespace
}  // namespace game
