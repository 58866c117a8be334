/*
 * Checks that a handle to an engine object turns empty once its target is destroyed, instead of
 * dangling. A handle stores an id made of a slot and a generation and looks the object up on each
 * Get, so callbacks can hold one for any length of time and test it before use.
 */
#include <gtest/gtest.h>

#include "engine/core/TestDriver.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

struct Counter : Component {
  int hits = 0;
};
struct Other : Component {};

TEST(Handle, ReadsEmptyOnceObjectOrComponentIsDestroyed) {
  TestDriver d;
  auto* go = d.engine.CreateGameObject("A");
  auto* counter = go->AddComponent<Counter>();
  auto* child = d.engine.CreateGameObject("Child", go);
  Handle<GameObject> hGo(go);
  Handle<Counter> hCounter(counter);
  Handle<Transform> hChildTransform(&child->GetTransform());
  ObjectHandle untyped = hCounter;
  EXPECT_EQ(hGo.Get(), go);
  EXPECT_EQ(hCounter.Get(), counter);
  EXPECT_EQ(untyped.Get(), counter);

  // Destroy only marks the component. It goes away during the next frame, hence the StepFrame
  // before the checks.
  d.engine.Destroy(counter);
  d.StepFrame();
  EXPECT_FALSE(hCounter);
  EXPECT_EQ(hCounter.Get(), nullptr);
  EXPECT_FALSE(untyped);
  // IsNull tells "never pointed at anything" from "target is gone": this handle still carries its
  // old id, so it is empty but not null.
  EXPECT_FALSE(hCounter.IsNull());
  EXPECT_TRUE(hGo);

  d.engine.Destroy(go);
  d.StepFrame();
  EXPECT_FALSE(hGo);
  EXPECT_FALSE(hChildTransform);  // children go with their parent
  EXPECT_TRUE(Handle<GameObject>().IsNull());
  EXPECT_FALSE(Handle<GameObject>());
}

TEST(Handle, ReusedSlotDoesNotAnswerTheOldHandle) {
  TestDriver d;
  auto* first = d.engine.CreateGameObject("First");
  Handle<GameObject> old(first);
  const ObjectId oldId = first->Id();
  d.engine.DestroyImmediate(first);
  // The freed slot goes to the next object; the generation tells them apart.
  auto* second = d.engine.CreateGameObject("Second");
  Handle<GameObject> fresh(second);
  ASSERT_EQ(second->Id().slot, oldId.slot);  // the slot really was reused
  EXPECT_FALSE(old);
  EXPECT_TRUE(fresh);
  EXPECT_NE(old, fresh);
  // Whatever took the old slot, a handle of the old id never resolves to it.
  EXPECT_EQ(Object::Resolve(oldId), nullptr);
}

TEST(Handle, WrongTypeReadsEmpty) {
  TestDriver d;
  auto* go = d.engine.CreateGameObject("A");
  auto* counter = go->AddComponent<Counter>();
  // The id is live but belongs to a Counter, so the typed lookup yields nullptr rather than a
  // wrongly cast pointer.
  EXPECT_EQ(Handle<Other>::FromId(counter->Id()).Get(), nullptr);
  EXPECT_EQ(Handle<Component>(counter).Get(), counter);
}

TEST(Handle, LateCallbacksHoldingHandlesDoNothing) {
  TestDriver d;
  auto* go = d.engine.CreateGameObject("A");
  auto* counter = go->AddComponent<Counter>();
  Handle<Counter> h(counter);
  int ran = 0;
  // Captures the handle, not the pointer: the callback runs after the object is destroyed, and Get
  // then returns nullptr and skips the body.
  auto callback = [h, &ran] {
    if (auto* c = h.Get()) {
      ++c->hits;
      ++ran;
    }
  };
  d.engine.Timers().After(0.5, callback);  // owner-less timer
  d.engine.Destroy(go);
  d.StepFrame();
  d.engine.Dispatcher().Post(callback);  // a worker's completion arriving late
  d.StepSeconds(1.0);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(Object::Resolve(h.Id()), nullptr);
}

TEST(Handle, EveryObjectReleasesItsSlot) {
  const size_t before = Object::LiveCount();
  {
    TestDriver d;
    auto* root = d.engine.CreateGameObject("Root");
    for (int i = 0; i < 10; ++i) d.engine.CreateGameObject("C", root)->AddComponent<Counter>();
    d.StepFrame();
    // One object plus its Transform for the root, then ten children with three each: object,
    // Transform and Counter. That is 32 above the starting count.
    EXPECT_EQ(Object::LiveCount(), before + 1 + 1 + 10 * 3);
  }
  EXPECT_EQ(Object::LiveCount(), before);
}

}  // namespace
}  // namespace engine
