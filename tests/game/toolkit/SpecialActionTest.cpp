/*
 * Checks how SpecialAction watches the active state of a list of condition objects and reacts once
 * when they have all turned. Make fills in the conditions, goList and destination, starts the
 * component and steps a frame, so later changes are judged against the state the conditions had at
 * that moment. The tests then switch the conditions, step simulated time and look at the scene
 * during and after the delays of each reaction.
 */
#include "engine/core/Log.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiDrawList.h"
#include "game/toolkit/SpecialAction.h"
#include "tests/game/toolkit/ToolkitFixture.h"

namespace game {
namespace {

class SpecialActionTest : public testing::ToolkitFixture {
 protected:
  engine::GameObject* Obj(const std::string& name, bool active = true, engine::Vector2 at = {}) {
    auto* go = d.engine.CreateGameObject(name, canvas, engine::TransformKind::Rect, active);
    go->GetRectTransform()->anchoredPosition = at;
    go->GetRectTransform()->sizeDelta = {100, 100};
    return go;
  }
  SpecialAction* Make(MethodName method, std::vector<engine::GameObject*> conds,
                      std::vector<engine::GameObject*> acted, engine::GameObject* dest = nullptr) {
    // The host stays inactive until the fields are filled, so that the component starts with its
    // complete lists and not with empty ones.
    auto* host = d.engine.CreateGameObject("Special", nullptr, engine::TransformKind::Plain, false);
    auto* s = host->AddComponent<SpecialAction>();
    s->methodName = method;
    for (auto* c : conds) s->conditions.emplace_back(c);
    for (auto* g : acted) s->goList.emplace_back(g);
    s->destination = dest;
    host->SetActive(true);
    d.StepFrame();
    return s;
  }
};

// Round one starts with A and B hidden and C shown: isActive is false, A turning is not enough,
// and only with B do all three differ from it. The second round is the mirror image, so the target
// is the opposite of isActive, not simply shown.
TEST_F(SpecialActionTest, FiresOnceWhenEveryConditionHasTurnedWhicheverWayItStarted) {
  for (bool startShown : {false, true}) {
    SCOPED_TRACE(startShown);
    played.clear();
    auto* a = Obj("A", startShown);
    auto* b = Obj("B", startShown);
    auto* c = Obj("C", !startShown);  // already turned: watching waits for the others
    auto* flipped = Obj("Flipped", false);
    auto* s = Make(MethodName::ToVibrator, {a, b, c}, {flipped});
    EXPECT_EQ(s->isActive, startShown);
    a->SetActive(!startShown);
    d.StepFrames(3);
    EXPECT_FALSE(s->isCorrect);
    b->SetActive(!startShown);
    d.StepFrame();
    EXPECT_TRUE(s->isCorrect);
    EXPECT_EQ(played, std::vector<engine::HapticKind>{engine::HapticKind::Success});
    EXPECT_FALSE(flipped->ActiveSelf());
    // The haptic plays in the frame of detection; the flip comes about a second later.
    d.StepSeconds(1.05);
    EXPECT_TRUE(flipped->ActiveSelf());
    // Back and forth afterwards: never a second reaction.
    for (int i = 0; i < 2; ++i) {
      a->SetActive(startShown);
      d.StepFrame();
      a->SetActive(!startShown);
      d.StepFrame();
    }
    // Waits beyond that one-second delay, since a repeated reaction would only then hide the
    // object again.
    d.StepSeconds(1.5);
    EXPECT_EQ(played.size(), 1u);
    EXPECT_TRUE(flipped->ActiveSelf());
  }
}

// Objects leave in blocks of five and a remainder stays behind: 7 objects give one block, so 5
// fly, and 4 give none.
TEST_F(SpecialActionTest, MoveDisappearFliesCompleteGroupsOfFive) {
  struct Case {
    int objects;
    int moved;
  };
  for (Case c : {Case{10, 10}, Case{7, 5}, Case{4, 0}}) {
    SCOPED_TRACE(c.objects);
    auto* trigger = Obj("Trigger");
    auto* dest = Obj("Dest", true, {300, 400});
    std::vector<engine::GameObject*> items;
    for (int i = 0; i < c.objects; ++i)
      items.push_back(Obj("Item" + std::to_string(i), true, {-300.0f + 50 * i, -400}));
    Make(MethodName::ToMoveDisappear, {trigger}, items, dest);
    trigger->SetActive(false);
    d.StepFrame();  // the reaction starts: the first object is on its way
    // 0.1 s apart: halfway through the stagger of the second, only the first has moved.
    d.StepSeconds(0.05);
    if (c.moved > 1) {
      EXPECT_LT(items[0]->GetTransform().LocalScale().x, 1.0f);
      EXPECT_FLOAT_EQ(items[1]->GetTransform().LocalScale().x, 1.0f);
    }
    // One 0.1 s wait per moved object plus time for the last flight: 2.1 s for ten, 1.1 s when
    // none moves.
    d.StepSeconds(0.1 * c.moved + 1.1);
    for (int i = 0; i < c.objects; ++i) {
      const engine::Transform& t = items[static_cast<size_t>(i)]->GetTransform();
      if (i < c.moved) {
        EXPECT_NEAR(t.LocalScale().x, 0.0f, 1e-4f) << i;
        EXPECT_TRUE(
            engine::Vector2::Approximately(t.Position().XY(), dest->GetTransform().Position().XY(), 1e-2f))
            << i;
      } else {
        EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f) << i;
        EXPECT_TRUE(engine::Vector2::Approximately(Anchored(items[static_cast<size_t>(i)]),
                                                   {-300.0f + 50 * i, -400}, 1e-3f));
      }
    }
    // Holds for four objects too: the destination hides even when nothing flew to it.
    EXPECT_FALSE(dest->ActiveSelf());
  }
}

TEST_F(SpecialActionTest, TheDestinationHidesWhileTheLastObjectsStillFly) {
  auto* trigger = Obj("Trigger");
  auto* dest = Obj("Dest", true, {300, 400});
  std::vector<engine::GameObject*> items;
  for (int i = 0; i < 5; ++i) items.push_back(Obj("Item", true));
  Make(MethodName::ToMoveDisappear, {trigger}, items, dest);
  trigger->SetActive(false);
  d.StepSeconds(0.4);
  EXPECT_TRUE(dest->ActiveSelf());
  d.StepSeconds(0.25);  // five waits of 0.1 s, each rounded up to whole frames
  EXPECT_FALSE(dest->ActiveSelf());
  // The fifth object sets off after four waits, a little over 0.4 s in, so at 0.65 s it is still
  // well short of scale 0.
  EXPECT_GT(items[4]->GetTransform().LocalScale().x, 0.3f);
}

// This variant moves goList[0] alone. The object has shrunk to 0 by 1.5 s but is switched off only
// at about 2 s, which the checks at 1.5 and 2.1 s enclose. Unlike in the group variant, the
// destination stays visible.
TEST_F(SpecialActionTest, MoveDisappearSingleHidesTheObjectTwoSecondsAfterTheStart) {
  auto* trigger = Obj("Trigger");
  auto* dest = Obj("Dest", true, {0, 500});
  auto* item = Obj("Item");
  auto* other = Obj("Other");
  Make(MethodName::ToMoveDisappearSingle, {trigger}, {item, other}, dest);
  trigger->SetActive(false);
  d.StepSeconds(1.5);
  EXPECT_TRUE(item->ActiveSelf());
  EXPECT_NEAR(item->GetTransform().LocalScale().x, 0.0f, 1e-4f);
  d.StepSeconds(0.6);
  EXPECT_FALSE(item->ActiveSelf());
  EXPECT_TRUE(other->ActiveSelf());
  EXPECT_FLOAT_EQ(other->GetTransform().LocalScale().x, 1.0f);
  EXPECT_TRUE(dest->ActiveSelf());
}

TEST_F(SpecialActionTest, LightSwitchesTheMaskOffAndShowsTheLightASecondLater) {
  auto* trigger = Obj("Trigger", false);
  auto* dark = Obj("Dark");
  auto* mask = dark->AddComponent<engine::RectMask>();
  auto* beam = Element("Beam", {0, 0}, {600, 600}, dark);  // larger than its mask
  auto* light = Obj("Light", false);
  // Whether the beam's graphic is drawn (and hit) clipped to the mask.
  auto beamClipped = [&] {
    for (const engine::UiDrawItem& item : engine::BuildUiDrawList(d.engine))
      if (&item.graphic->GetGameObject() == beam) return item.clipped;
    // A beam absent from the list has to fail here; the plain false alone would pass as not
    // clipped.
    ADD_FAILURE() << "the beam is not drawn";
    return false;
  };
  // goList is read by position: the first entry carries the mask, the second is the light to show.
  Make(MethodName::ToLight, {trigger}, {dark, light});
  EXPECT_TRUE(mask->Enabled());
  EXPECT_TRUE(beamClipped());
  trigger->SetActive(true);
  d.StepFrame();
  EXPECT_FALSE(mask->Enabled());
  EXPECT_FALSE(beamClipped());
  EXPECT_FALSE(light->ActiveSelf());
  d.StepSeconds(1.05);
  EXPECT_TRUE(light->ActiveSelf());
}

TEST_F(SpecialActionTest, MissingSceneReferencesAreLoggedNotFollowed) {
  engine::LogCapture log;
  auto* trigger = Obj("Trigger");
  auto* s = Make(MethodName::ToMoveDisappearSingle, {trigger}, {});
  trigger->SetActive(false);
  d.StepSeconds(2.5);
  EXPECT_TRUE(s->isCorrect);
  EXPECT_EQ(log.Count("ToMoveDisappearSingle needs a destination and goList[0]"), 1u);
  // An empty list must not pass as all conditions met, and the message appears once, not on every
  // frame.
  auto* empty = Make(MethodName::ToLight, {}, {});
  d.StepFrames(5);
  EXPECT_FALSE(empty->isCorrect);
  EXPECT_EQ(log.Count("conditions is empty"), 1u);
}

}  // namespace
}  // namespace game
