/*
 * Checks gesture components on UI elements by injecting pointer and wheel input through a test
 * driver, stepping frames, and reading back positions, event counts and finger state. Most of the
 * tests build a UiWorld, place image elements on its canvas and turn canvas positions into the
 * window positions the driver takes. The last test loads a scene fixture instead and supplies its
 * own raycast, so that handlers bound by the scene can be checked without a canvas. Listeners
 * capture local counters by reference, and the expectations compare those counters between steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/core/TestDriver.h"
#include "engine/input/GestureSystem.h"
#include "engine/input/InputComponents.h"
#include "engine/input/QuickComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/BuiltinComponents.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Bound from the fixture scene.
class TapCounter : public Component {
 public:
  int taps = 0;
  // Holds copies of the gestures, so a test can inspect them after the swipe has ended.
  std::vector<Gesture> swipes;
  void OnDoorTap(const Gesture& g) {
    ++taps;
    EXPECT_EQ(g.type, GestureKind::Tap);
  }
  void OnSwipe(const Gesture& g) { swipes.push_back(g); }
  // The handlers are registered under string names, which is how a scene file can refer to them.
  // EventsBindFromSceneFiles depends on both bindings.
  static void Register(TypeBuilder<TapCounter>& t) {
    t.Method("OnDoorTap", &TapCounter::OnDoorTap).Method("OnSwipe", &TapCounter::OnSwipe);
  }
};

namespace {

// A 1080 × 1920 window showing the canvas one to one: window (540, 960) is canvas (0, 0).
struct UiWorld {
  TestDriver d;
  GameObject* canvas;
  UiWorld() {
    InstallUi(d.engine);
    // The return value is dropped: the call is made for its effect on the engine, before any
    // element exists.
    GestureSystem::Of(d.engine);
    canvas = d.engine.CreateGameObject("Canvas", nullptr, TransformKind::Rect);
    canvas->AddComponent<Canvas>();
  }
  // Position and size are in canvas units, equal to window pixels here. With the default size the
  // edges lie 100 units from the centre, so for an element at (0, 0) the point (10, 10) is on it
  // and (400, 0) is off it.
  GameObject* Element(const char* name, Vector2 canvasPos, Vector2 size = {200, 200}) {
    auto* go = d.engine.CreateGameObject(name, canvas, TransformKind::Rect);
    go->GetRectTransform()->anchoredPosition = canvasPos;
    go->GetRectTransform()->sizeDelta = size;
    go->AddComponent<Image>();
    return go;
  }
  // Canvas y grows upwards and window y downwards, hence the minus sign: canvas (50, 0) is window
  // (590, 960), and canvas (400, 400) is window (940, 560).
  static Vector2 Window(Vector2 canvasPos) { return {540 + canvasPos.x, 960 - canvasPos.y}; }
};

TEST(QuickComponents, DragMovesTheElementWithItsFingerAndIgnoresASecondFinger) {
  UiWorld w;
  auto* box = w.Element("Box", {0, 0});
  auto* drag = box->AddComponent<QuickDrag>();
  EXPECT_EQ(drag->objectKind, GestureObjectKind::UIElement);
  std::vector<std::string> events;
  drag->onDragStart.AddListener([&](const Gesture&) { events.push_back("start"); });
  drag->onDragEnd.AddListener([&](const Gesture&) { events.push_back("end"); });
  w.d.StepFrame();
  // Grabbed 50 right of its centre, dragged by (+200, +100) in canvas units.
  const Vector2 grab = UiWorld::Window({50, 0});
  w.d.PointerDown(grab, 1);
  w.d.StepFrame();
  for (int i = 1; i <= 5; ++i) {
    // Window y is negative to move up on the canvas: the fifth step is (200, -100) in the window,
    // which is (200, 100) in canvas units.
    w.d.PointerMove(grab + Vector2{40.0f * i, -20.0f * i}, 1);
    w.d.StepFrame();
  }
  EXPECT_TRUE(drag->IsDragging());
  // The driver's pointer id is 1, yet the finger index is 0: the two numberings are separate.
  EXPECT_EQ(drag->fingerIndex, 0);
  // The finger is now at canvas (250, 100) and the element at (200, 100), so the 50-unit grab
  // offset is kept and the centre does not jump to the finger.
  EXPECT_TRUE(Vector2::Approximately(box->GetRectTransform()->anchoredPosition, {200, 100}, 1e-2f));
  // A second finger pressed on the dragged element and moved does not take it over.
  const Vector2 second = UiWorld::Window({230, 100});
  // The element now spans x 100 to 300, so a press at x 230 lands on it.
  w.d.PointerDown(second, 2);
  w.d.StepFrame();
  for (int i = 1; i <= 5; ++i) {
    // The second finger travels 150 pixels down in all. Had it taken over the drag, the element's
    // y would have dropped below 100.
    w.d.PointerMove(second + Vector2{0, 30.0f * i}, 2);
    w.d.StepFrame();
  }
  EXPECT_EQ(drag->fingerIndex, 0);
  EXPECT_TRUE(Vector2::Approximately(box->GetRectTransform()->anchoredPosition, {200, 100}, 1e-2f));
  w.d.PointerUp(second + Vector2{0, 150}, 2);
  w.d.PointerUp(grab + Vector2{200, -100}, 1);
  w.d.StepFrame();
  EXPECT_FALSE(drag->IsDragging());
  // Comparing the whole list also shows that the second finger's press and release raised no extra
  // start or end.
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
}

TEST(QuickComponents, TouchIsOverEveryFrameWhileHeldAndExitsOnLeavingOrLifting) {
  UiWorld w;
  auto* spot = w.Element("Spot", {0, 0});
  auto* touch = spot->AddComponent<QuickTouch>();
  int enter = 0, over = 0, exit = 0, down = 0, up = 0;
  touch->onTouchEnter.AddListener([&](const Gesture&) { ++enter; });
  touch->onTouchOver.AddListener([&](const Gesture&) { ++over; });
  touch->onTouchExit.AddListener([&](const Gesture&) { ++exit; });
  touch->onTouchStart.AddListener([&](const Gesture&) { ++down; });
  touch->onTouchUp.AddListener([&](const Gesture&) { ++up; });
  w.d.StepFrame();
  w.d.PointerDown(UiWorld::Window({0, 0}));
  w.d.StepFrames(30);
  // The frame that handles the press counts too, so 30 frames give exactly 30 calls.
  EXPECT_EQ(over, 30);
  EXPECT_EQ(enter, 1);
  EXPECT_EQ(down, 1);
  EXPECT_EQ(touch->FingersOver(), 1);
  w.d.PointerMove(UiWorld::Window({400, 0}));  // slid off
  w.d.StepFrames(3);
  EXPECT_EQ(exit, 1);
  // The three frames spent off the spot add nothing, although the finger is still down.
  EXPECT_EQ(over, 30);
  w.d.PointerMove(UiWorld::Window({10, 10}));  // back on
  w.d.StepFrame();
  // Sliding back on with the finger still held counts as a second entry.
  EXPECT_EQ(enter, 2);
  w.d.PointerUp(UiWorld::Window({10, 10}));
  w.d.StepFrame();
  EXPECT_EQ(up, 1);
  // One exit came from sliding off, the other from lifting the finger while on the spot.
  EXPECT_EQ(exit, 2);
  EXPECT_EQ(touch->FingersOver(), 0);
  // Two spots held at once by two fingers each count their own.
  auto* other = w.Element("Other", {300, 0});
  auto* touch2 = other->AddComponent<QuickTouch>();
  int over2 = 0;
  touch2->onTouchOver.AddListener([&](const Gesture&) { ++over2; });
  // The first spot's listener is still attached and its count includes the earlier part of the
  // test, so it restarts at zero here.
  over = 0;
  w.d.PointerDown(UiWorld::Window({0, 0}), 11);
  w.d.PointerDown(UiWorld::Window({300, 0}), 12);
  w.d.StepFrames(10);
  EXPECT_EQ(over, 10);
  EXPECT_EQ(over2, 10);
}

TEST(QuickComponents, TapLongTapSwipeAndPinchComponents) {
  UiWorld w;
  auto* target = w.Element("Target", {0, 0});
  int taps = 0, doubles = 0, longs = 0, lefts = 0, pinchIn = 0, pinchOut = 0;
  target->AddComponent<QuickTap>()->onTap.AddListener([&](const Gesture&) { ++taps; });
  auto* dbl = target->AddComponent<QuickTap>();
  // Two tap components share the object: this one reacts to double taps, the other keeps its
  // default setting.
  dbl->actionTriggering = TapAction::Double;
  dbl->onTap.AddListener([&](const Gesture&) { ++doubles; });
  target->AddComponent<QuickLongTap>()->onLongTap.AddListener([&](const Gesture&) { ++longs; });
  auto* swipe = target->AddComponent<QuickSwipe>();
  swipe->swipeDirection = SwipeFilter::Left;
  swipe->onSwipe.AddListener([&](const Gesture& g) {
    ++lefts;
    EXPECT_LT(g.swipeVector.x, 0.0f);
  });
  auto* pinch = target->AddComponent<QuickPinch>();
  pinch->onlyOverMe = true;
  pinch->onPinchIn.AddListener([&](const Gesture&) { ++pinchIn; });
  pinch->onPinchOut.AddListener([&](const Gesture&) { ++pinchOut; });
  w.d.StepFrame();
  const Vector2 c = UiWorld::Window({0, 0});
  w.d.Tap(c);
  w.d.Tap(c);
  // Both taps of the pair reach the plain tap component, while the double-tap component fires once
  // for the pair.
  EXPECT_EQ(taps, 2);
  EXPECT_EQ(doubles, 1);
  w.d.Tap(UiWorld::Window({400, 400}));  // elsewhere
  EXPECT_EQ(taps, 2);
  w.d.PointerDown(c);
  w.d.StepSeconds(1.2);
  w.d.PointerUp(c);
  w.d.StepFrame();
  EXPECT_EQ(longs, 1);
  // A press held long enough for a long tap is not counted as a tap when it is released.
  EXPECT_EQ(taps, 2);
  w.d.Drag(c, c + Vector2{-400, 0}, 4);
  w.d.Drag(c, c + Vector2{400, 0}, 4);
  // Both swipes start on the target, but the Left filter lets just the first one through.
  EXPECT_EQ(lefts, 1);
  // The last drag ended 400 pixels to the right, so the pointer goes back over the target before
  // the wheel turns.
  w.d.PointerMove(c);
  w.d.Wheel({0, 1});
  w.d.StepFrame();
  w.d.Wheel({0, -3});
  w.d.StepFrame();
  w.d.PointerMove(UiWorld::Window({400, 400}));
  w.d.Wheel({0, 1});  // not over the target
  w.d.StepFrame();
  EXPECT_EQ(pinchOut, 1);
  // A positive wheel step pinches out and a negative one pinches in. The step of -3 raises one
  // event, not three.
  EXPECT_EQ(pinchIn, 1);
}

TEST(QuickComponents, EventsBindFromSceneFiles) {
  RegisterSceneComponents();
  RegisterInputComponents();
  RegisterPhysicsComponents();
  // Registered before the load, because the scene contains this component and the test looks it up
  // right afterwards.
  RegisterType<TapCounter>("TapCounter");
  TestDriver d;
  auto& content = d.engine.AddSubsystem<ContentLibrary>(d.engine, TP_SOURCE_DIR "/tests/engine/input/fixtures");
  ASSERT_TRUE(content.LoadScene("scenes/taps"));
  auto* counter = d.engine.FindObjectOfType<TapCounter>();
  ASSERT_NE(counter, nullptr);
  // The door's 200 × 200 rectangle around the window centre stands in for the UI raycast.
  Handle<GameObject> door(&counter->GetGameObject());
  // The raycast captures a Handle by value and resolves it on each call, instead of keeping a raw
  // object pointer.
  GestureSystem::Of(d.engine).SetUiRaycast([door](Vector2 p) {
    return std::abs(p.x - 540) < 100 && std::abs(p.y - 960) < 100 ? door.Get() : nullptr;
  });
  d.StepFrame();
  d.Tap(UiWorld::Window({0, 0}));
  d.Tap(UiWorld::Window({0, 600}));  // outside the door
  EXPECT_EQ(counter->taps, 1);
  d.Drag(UiWorld::Window({0, 0}), UiWorld::Window({-300, 0}), 3);
  d.Drag(UiWorld::Window({0, 0}), UiWorld::Window({300, 0}), 3);
  // Two opposite swipes leave one entry, the left one. This is an ASSERT because the next lines
  // index the vector.
  ASSERT_EQ(counter->swipes.size(), 1u);
  EXPECT_EQ(counter->swipes[0].swipe, SwipeDirection::Left);
  EXPECT_EQ(counter->swipes[0].PickedUIElement(), nullptr);  // released off the door
}

}  // namespace
}  // namespace engine
