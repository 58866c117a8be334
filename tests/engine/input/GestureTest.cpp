/*
 * Feeds pointer, wheel and key events into the engine frame by frame and checks which gestures
 * come out. A Recorder subscribes to the gesture system and keeps each report in order, so tests
 * can compare sequences, counts and the latest report of a kind. Several tests play the same
 * action twice, once with fingers and once with mouse and keyboard, and expect matching reports.
 * Events take effect when a frame is stepped, so the number of frames between them decides what is
 * recognised.
 */
#include <string>
#include <vector>

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include "engine/core/TestDriver.h"
#include "engine/core/Transform.h"
#include "engine/input/GestureSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// The driver must be declared before the gesture reference, because members are initialised in
// order and the reference is taken from its engine.
struct Recorder {
  TestDriver d;
  GestureSystem& gestures = GestureSystem::Of(d.engine);
  std::vector<Gesture> all;

  Recorder() {
    // The callback holds the address of this Recorder, so the object must stay where it was built.
    gestures.SubscribeAll([this](const Gesture& g) { all.push_back(g); });
  }
  // Kinds in order, runs of TouchDown/Drag folded into one entry.
  std::vector<std::string> Kinds() const {
    std::vector<std::string> out;
    for (const auto& g : all) {
      std::string k = GestureKindName(g.type);
      if ((g.type == GestureKind::TouchDown || g.type == GestureKind::Drag) && !out.empty() &&
          out.back() == k)
        continue;
      out.push_back(k);
    }
    return out;
  }
  // Searches from the newest report back and returns null if there is none. The pointer leads into
  // the vector, so it is valid only until more gestures arrive or the vector is cleared.
  const Gesture* Last(GestureKind kind) const {
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if (it->type == kind) return &*it;
    return nullptr;
  }
  int Count(GestureKind kind) const {
    int n = 0;
    for (const auto& g : all) n += g.type == kind;
    return n;
  }
  // Down at `from`, held `holdFrames`, moved to `to` over `moveFrames`, up.
  void Track(Vector2 from, Vector2 to, int holdFrames, int moveFrames, int finger = 0) {
    d.PointerDown(from, finger);
    d.StepFrame();
    d.StepFrames(holdFrames);
    // Counting from 1 makes the last step land exactly on `to`. With no move frames the finger is
    // first seen at `to` when it lifts, which is how the flick within one frame is made.
    for (int i = 1; i <= moveFrames; ++i) {
      d.PointerMove(Vector2::Lerp(from, to, float(i) / float(moveFrames)), finger);
      d.StepFrame();
    }
    d.PointerUp(to, finger);
    d.StepFrame();
  }
};

using Kinds = std::vector<std::string>;

TEST(Gestures, FingerTracksAreClassified) {
  struct Case {
    const char* name;
    Vector2 to;
    int hold, move;
    Kinds expected;
    SwipeDirection swipe;
  };
  const Vector2 at{300, 500};
  // The wobble of about 7 pixels stays a tap. Distance and speed separate the others: 200 pixels
  // over 60 frames is just a drag, while 300 pixels over 6 frames ends in a swipe as well. The
  // flick has no frame between down and up, so its DragStart is expected after the TouchUp.
  const Case cases[] = {
      {"tap", at, 0, 0, {"TouchStart", "TouchUp", "Tap"}, SwipeDirection::None},
      {"tap with a wobble",
       at + Vector2{5, -5},
       3,
       2,
       {"TouchStart", "TouchDown", "TouchUp", "Tap"},
       SwipeDirection::None},
      {"held too long for a tap", at, 45, 0, {"TouchStart", "TouchDown", "TouchUp"}, SwipeDirection::None},
      {"long tap",
       at,
       70,
       0,
       {"TouchStart", "TouchDown", "LongTap", "TouchDown", "TouchUp"},
       SwipeDirection::None},
      {"slow drag",
       at + Vector2{200, 0},
       0,
       60,
       {"TouchStart", "TouchDown", "DragStart", "TouchDown", "Drag", "TouchDown", "Drag", "TouchUp",
        "DragEnd"},
       SwipeDirection::None},
      {"swipe left",
       at + Vector2{-300, 20},
       0,
       6,
       {"TouchStart", "TouchDown", "DragStart", "TouchDown", "Drag", "TouchDown", "Drag", "TouchUp",
        "DragEnd", "Swipe"},
       SwipeDirection::Left},
      {"swipe up (window y shrinks)",
       at + Vector2{10, -300},
       0,
       6,
       {"TouchStart", "TouchDown", "DragStart", "TouchDown", "Drag", "TouchDown", "Drag", "TouchUp",
        "DragEnd", "Swipe"},
       SwipeDirection::Up},
      {"flick within one frame",
       at + Vector2{250, 0},
       0,
       0,
       {"TouchStart", "TouchUp", "DragStart", "DragEnd", "Swipe"},
       SwipeDirection::Right},
  };
  for (const Case& c : cases) {
    // A new Recorder for each case starts a fresh engine, so one track cannot form a double tap
    // with the one before.
    Recorder r;
    r.Track(at, c.to, c.hold, c.move);
    Kinds got = r.Kinds();
    // Drag reports interleave with TouchDown; compare with the interleaving folded away.
    auto fold = [](Kinds k) {
      Kinds out;
      for (auto& s : k)
        if (out.empty() || out.back() != s) out.push_back(s);
      Kinds dedup;
      // Drops an entry that repeats the one two places back when only TouchDown and Drag
      // alternate. A DragStart in between stops the folding, so its place in the sequence is still
      // compared.
      for (size_t i = 0; i < out.size(); ++i) {
        // "TouchDown, Drag, TouchDown, Drag" -> "TouchDown, Drag"
        if (i >= 2 && out[i] == out[i - 2] && (out[i] == "TouchDown" || out[i] == "Drag") &&
            (out[i - 1] == "TouchDown" || out[i - 1] == "Drag"))
          continue;
        dedup.push_back(out[i]);
      }
      return dedup;
    };
    EXPECT_EQ(fold(got), fold(c.expected)) << c.name;
    const Gesture* s = r.Last(GestureKind::Swipe);
    // Having no swipe report counts as None, so this line also catches a swipe that should not
    // have happened.
    EXPECT_EQ(s ? s->swipe : SwipeDirection::None, c.swipe) << c.name;
    if (s) {
      // For the swipe to the left, a window offset of (-300, 20) must be reported as (-300, -20).
      const Vector2 seen{c.to.x - at.x, at.y - c.to.y};  // y up
      EXPECT_TRUE(Vector2::Approximately(s->swipeVector, seen, 1e-3f)) << c.name;
    }
  }
}

TEST(Gestures, DoubleTapNeedsTheSecondTapInsideTheWindow) {
  struct Case {
    int framesBetween;  // frames from the first up to the second down
    float offset;
    int doubleTaps;
  };
  // Gaps of 3 and 15 frames make a pair and 25 frames is too late. In the last case the time fits,
  // but the second tap is 120 pixels away.
  for (Case c : {Case{3, 0, 1}, Case{15, 0, 1}, Case{25, 0, 0}, Case{3, 120, 0}}) {
    Recorder r;
    r.d.Tap({100, 100});
    r.d.StepFrames(c.framesBetween - 1);
    r.d.Tap({100 + c.offset, 100});
    EXPECT_EQ(r.Count(GestureKind::Tap), 2);
    EXPECT_EQ(r.Count(GestureKind::DoubleTap), c.doubleTaps) << c.framesBetween << " " << c.offset;
    // A third tap right after a double tap starts a new pair; after a lone second tap it
    // completes one.
    r.d.Tap({100 + c.offset, 100});
    // One holds for each row: a pair already made gains no second one, and a pair missed before is
    // made up by the second and third taps, which share a place.
    EXPECT_EQ(r.Count(GestureKind::DoubleTap), 1);
  }
}

TEST(Gestures, TouchDownEveryFrameWhileHeldWithPerFrameMovement) {
  Recorder r;
  r.d.PointerDown({10, 10});
  r.d.StepFrame();
  for (int i = 1; i <= 10; ++i) {
    // The pointer moves only in every second frame, 2 pixels at a time after the start, so half of
    // the reports must carry no movement.
    if (i % 2 == 0) r.d.PointerMove({10.0f + i, 10.0f - i});
    r.d.StepFrame();
  }
  EXPECT_EQ(r.Count(GestureKind::TouchStart), 1);
  // The frame of the press reports TouchStart, so only the ten frames after it count.
  EXPECT_EQ(r.Count(GestureKind::TouchDown), 10);
  float total = 0;
  for (const auto& g : r.all)
    if (g.type == GestureKind::TouchDown) {
      EXPECT_EQ(g.fingerIndex, 0);
      total += g.deltaPosition.y;
    }
  // Five moves of 2 pixels add up to 10. Deltas measured from the starting point would add up to
  // far more.
  EXPECT_FLOAT_EQ(total, 10.0f);  // moved 10 pixels up the screen
}

TEST(Gestures, TwoFingersPinchWithTheirSpreadChange) {
  Recorder r;
  // 7 and 8 are the ids of the device's fingers and need not start at zero.
  r.d.PointerDown({100, 500}, 7);
  r.d.PointerDown({300, 500}, 8);
  r.d.StepFrame();
  r.d.PointerMove({50, 500}, 7);
  r.d.PointerMove({350, 500}, 8);
  r.d.StepFrame();
  r.d.PointerMove({150, 500}, 7);
  r.d.StepFrame();
  // The frame of the two presses brings no change in distance and so no pinch.
  ASSERT_EQ(r.Count(GestureKind::Pinch), 2);
  std::vector<float> deltas;
  for (const auto& g : r.all)
    if (g.type == GestureKind::Pinch) deltas.push_back(g.deltaPinch);
  // The distance goes from 200 to 300 and back to 200. The second change comes from one finger
  // alone, and the position is the midpoint of 150 and 350.
  EXPECT_FLOAT_EQ(deltas[0], 100.0f);
  EXPECT_FLOAT_EQ(deltas[1], -100.0f);
  EXPECT_EQ(r.Last(GestureKind::Pinch)->touchCount, 2);
  EXPECT_TRUE(Vector2::Approximately(r.Last(GestureKind::Pinch)->position, {250, 500}));
}

TEST(Gestures, WheelOverATargetPinchesLikeTwoFingers) {
  // Phone: two fingers around (400, 600) spread by 40 pixels.
  Recorder phone;
  phone.d.PointerDown({380, 600}, 3);
  phone.d.PointerDown({420, 600}, 4);
  phone.d.StepFrame();
  phone.d.PointerMove({360, 600}, 3);
  phone.d.PointerMove({440, 600}, 4);
  phone.d.StepFrame();
  const Gesture* p = phone.Last(GestureKind::Pinch);
  ASSERT_NE(p, nullptr);
  // Desktop: two wheel notches up with the pointer there.
  Recorder desk;
  desk.d.PointerMove({400, 600});
  desk.d.Wheel({0, 2});
  desk.d.StepFrame();
  const Gesture* w = desk.Last(GestureKind::Pinch);
  ASSERT_NE(w, nullptr);
  // The fingers go from 40 to 80 pixels apart, so two notches must be worth 40. That ties the
  // default wheelPinchStep to 20.
  EXPECT_FLOAT_EQ(w->deltaPinch, p->deltaPinch);
  EXPECT_EQ(w->touchCount, p->touchCount);
  EXPECT_TRUE(Vector2::Approximately(w->position, p->position));

  Recorder r;
  r.d.PointerMove({400, 600});
  r.d.Wheel({0, 2});
  r.d.StepFrame();
  r.d.Wheel({0, -1});
  r.d.StepFrame();
  ASSERT_EQ(r.Count(GestureKind::Pinch), 2);
  // Reading the reports by index relies on the wheel producing nothing but pinches.
  EXPECT_FLOAT_EQ(r.all[0].deltaPinch, 2 * r.gestures.settings.wheelPinchStep);
  EXPECT_FLOAT_EQ(r.all[1].deltaPinch, -r.gestures.settings.wheelPinchStep);
  EXPECT_EQ(r.all[0].touchCount, 2);
  EXPECT_TRUE(Vector2::Approximately(r.all[0].position, {400, 600}));
}

TEST(Gestures, CtrlClickPinsAFingerLikeATouchHeldDown) {
  // Phone: a touch held at A while another finger taps at B.
  Recorder phone;
  phone.d.PointerDown({100, 100}, 5);
  phone.d.StepFrame();
  phone.d.Tap({400, 400}, 6);
  phone.d.StepFrames(3);
  // Desktop: Ctrl+click at A pins a finger; a plain click at B taps.
  Recorder desk;
  desk.d.KeyDown(SDLK_LCTRL);
  desk.d.Tap({100, 100});
  desk.d.KeyUp(SDLK_LCTRL);
  desk.d.StepFrame();
  desk.d.Tap({400, 400});
  desk.d.StepFrames(3);
  // Writes each report as kind, finger index, x and touch count. TouchDown is left out because the
  // number of held frames differs between the two devices.
  auto summary = [](const Recorder& r) {
    std::vector<std::string> out;
    for (const auto& g : r.all)
      if (g.type != GestureKind::TouchDown)
        out.push_back(std::string(GestureKindName(g.type)) + "#" + std::to_string(g.fingerIndex) + "@" +
                      std::to_string(int(g.position.x)) + "x" + std::to_string(g.touchCount));
    return out;
  };
  // The finger index must be a position among the touches and not the device's id, or ids 5 and 6
  // could not match those of the mouse.
  EXPECT_EQ(summary(desk), summary(phone));
  EXPECT_EQ(desk.gestures.PinnedCount(), 1);
  EXPECT_EQ(desk.gestures.TouchCount(), 1);
  EXPECT_GT(desk.Count(GestureKind::TouchDown), 3);  // the pin is held every frame
  // Ctrl+click on the pin lifts it.
  desk.d.KeyDown(SDLK_LCTRL);
  // The click is about 5 pixels off the pin, so coming close to it is enough.
  desk.d.Tap({105, 98});
  desk.d.KeyUp(SDLK_LCTRL);
  desk.d.StepFrame();
  EXPECT_EQ(desk.gestures.PinnedCount(), 0);
  EXPECT_EQ(desk.gestures.TouchCount(), 0);
  // The pin was the first touch down, so it holds finger index 0 and lifts under the same number.
  EXPECT_EQ(desk.Last(GestureKind::TouchUp)->fingerIndex, 0);
}

TEST(Gestures, ReleasingThePinsLiftsThemWithoutAGesture) {
  Recorder r;
  // One pin held for a while, one placed in the same frame as the release (its touch is queued).
  r.d.KeyDown(SDLK_LCTRL);
  r.d.Tap({100, 100});
  r.d.StepFrames(30);
  r.d.Tap({600, 600});
  r.d.KeyUp(SDLK_LCTRL);
  r.d.StepFrame();
  ASSERT_EQ(r.gestures.PinnedCount(), 2);
  r.gestures.ReleasePins();
  EXPECT_EQ(r.gestures.PinnedCount(), 0);
  // Remembers how many reports there are, so that the loop below looks only at the frames after
  // the release. Not even a TouchUp may appear in them.
  const size_t before = r.all.size();
  r.d.StepFrames(2);
  EXPECT_EQ(r.gestures.TouchCount(), 0);
  for (size_t i = before; i < r.all.size(); ++i)
    ADD_FAILURE() << "unexpected " << GestureKindName(r.all[i].type) << " after the release";
  // A plain click afterwards is a lone tap: no finger is left down beside it.
  r.d.Tap({300, 300});
  r.d.StepFrames(3);
  ASSERT_NE(r.Last(GestureKind::Tap), nullptr);
  // The count leaves out the finger that just lifted, so 0 means that nothing else is held down.
  EXPECT_EQ(r.Last(GestureKind::Tap)->touchCount, 0);
}

TEST(Gestures, ReportsCarryWhatIsUnderTheFinger) {
  Recorder r;
  auto& physics = PhysicsWorld::Of(r.d.engine);
  // The height turns window y, which grows downwards, into world y: 1000 - 200 = 800, where the
  // target is placed.
  physics.SetScreenHeight(1000);
  auto* target = r.d.engine.CreateGameObject("Target");
  target->GetTransform().SetPosition({200, 800});  // window (200, 200)
  target->AddComponent<CircleCollider2D>()->radius = 50;
  auto* button = r.d.engine.CreateGameObject("Button");
  // Replaces the UI lookup with a simple rule: to the right of x = 500 is the button, elsewhere
  // there is no UI.
  r.gestures.SetUiRaycast([&](Vector2 p) { return p.x > 500 ? button : nullptr; });
  r.d.StepFrame();
  // In the world this is (210, 810), about 14 pixels from the centre of a circle with radius 50.
  r.d.Tap({210, 190});
  r.d.Tap({700, 190});
  ASSERT_EQ(r.Count(GestureKind::Tap), 2);
  // The first report of all comes from pressing on the target, so the picked object is already
  // known before the tap is complete.
  const Gesture& onTarget = r.all[0];
  EXPECT_EQ(onTarget.PickedObject(), target);
  EXPECT_FALSE(onTarget.isOverGui);
  const Gesture* onButton = r.Last(GestureKind::Tap);
  EXPECT_EQ(onButton->PickedUIElement(), button);
  EXPECT_TRUE(onButton->isOverGui);
  EXPECT_EQ(onButton->PickedObject(), nullptr);
  // With the UI-compatibility switch off, nothing over UI is reported.
  r.gestures.settings.reportOverUI = false;
  // Clearing the list ends the life of the reports that onTarget and onButton refer to, so neither
  // may be used after this.
  r.all.clear();
  r.d.Tap({700, 190});
  r.d.Tap({210, 190});
  ASSERT_FALSE(r.all.empty());
  for (const auto& g : r.all) EXPECT_FALSE(g.isOverGui);
  // Of the two taps only the one over the target is left.
  EXPECT_EQ(r.Count(GestureKind::Tap), 1);
}

TEST(Gestures, KeyboardKnowsHeldPressedAndReleased) {
  TestDriver d;
  auto& k = Keyboard::Of(d.engine);
  d.KeyDown(SDLK_i);
  d.StepFrame();
  EXPECT_TRUE(k.IsHeld(SDLK_i));
  EXPECT_TRUE(k.WasPressed(SDLK_i));
  // The event is pushed directly because the repeat flag has to be set. A repeat keeps the key
  // held but must not count as a new press.
  d.Push(InputEvent::KeyDown(SDLK_i, true));  // auto-repeat
  d.StepFrame();
  EXPECT_TRUE(k.IsHeld(SDLK_i));
  EXPECT_FALSE(k.WasPressed(SDLK_i));
  d.KeyUp(SDLK_i);
  d.StepFrame();
  EXPECT_FALSE(k.IsHeld(SDLK_i));
  // The release is reported in the frame in which the key goes up, when it no longer counts as
  // held.
  EXPECT_TRUE(k.WasReleased(SDLK_i));
}

}  // namespace
}  // namespace engine
