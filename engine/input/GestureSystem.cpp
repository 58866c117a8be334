/*
 * Turns a frame's pointer and wheel events into tracked fingers and gesture reports, and calls the
 * subscribers at once for each report. Update first applies the events in order, starting and
 * ending fingers, then gives each finger held since an earlier frame its repeated reports, and
 * last compares the spread of two fingers. Handlers therefore run in the middle of recognition, so
 * the code works on copies or looks a finger up again by id after a report. Pins placed with Ctrl
 * go back through the engine's input queue and return as ordinary touches.
 */
#include "engine/input/GestureSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Keyboard.h"
#include "engine/input/ScreenMapping.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace engine {

const char* GestureKindName(GestureKind kind) {
  // Indexed by the enum's value, so the order must follow GestureKind. Raising kGestureKindCount
  // without adding a name here would leave a null entry.
  static const char* const names[kGestureKindCount] = {"TouchStart", "TouchDown", "TouchUp",   "Tap",
                                                       "DoubleTap",  "LongTap",   "DragStart", "Drag",
                                                       "DragEnd",    "Swipe",     "Pinch"};
  const int i = static_cast<int>(kind);
  return i >= 0 && i < kGestureKindCount ? names[i] : "?";
}

namespace {

constexpr float kPinHitRadius = 30.0f;

// Window movement (y down) as the player sees it (y up).
Vector2 UpIsPositive(Vector2 windowDelta) {
  return {windowDelta.x, -windowDelta.y};
}

// Expects y up. The larger axis decides and a tie counts as horizontal: (10, -40) is Down, (30,
// -30) is Right.
SwipeDirection DirectionOf(Vector2 v) {
  if (v.x == 0.0f && v.y == 0.0f) return SwipeDirection::None;
  if (std::fabs(v.x) >= std::fabs(v.y)) return v.x < 0 ? SwipeDirection::Left : SwipeDirection::Right;
  return v.y < 0 ? SwipeDirection::Down : SwipeDirection::Up;
}

}  // namespace

GestureSystem::GestureSystem(Engine& engine) : _engine(engine) {
  Keyboard::Of(engine);  // the pin substitute reads Ctrl
  _hook = engine.AddHook(
      FramePhase::InputEvents, [this](Engine& e) { Update(e.FrameInput()); }, kHookOrder);
}

GestureSystem::~GestureSystem() {
  // The hook's lambda captures this, so it must be gone before the object is.
  _engine.RemoveHook(_hook);
}

GestureSystem& GestureSystem::Of(Engine& engine) {
  if (auto* g = engine.GetSubsystem<GestureSystem>()) return *g;
  return engine.AddSubsystem<GestureSystem>(engine);
}

SubscriptionId GestureSystem::Subscribe(GestureKind kind, Handler handler) {
  // Ids start at 1, which leaves 0 for an empty SubscriptionId that matches no subscriber.
  const uint64_t id = _nextId++;
  _subscribers.push_back({id, static_cast<int>(kind), std::move(handler)});
  return {id};
}

SubscriptionId GestureSystem::SubscribeAll(Handler handler) {
  const uint64_t id = _nextId++;
  _subscribers.push_back({id, -1, std::move(handler)});
  return {id};
}

// While a report is being delivered the entry is only marked, since erasing would shift the
// indices Report is walking over. The outermost Report removes it afterwards.
void GestureSystem::Unsubscribe(SubscriptionId id) {
  for (auto& s : _subscribers)
    if (s.id == id.id) s.removed = true;
  if (_dispatchDepth == 0) std::erase_if(_subscribers, [](const Subscriber& s) { return s.removed; });
}

GameObject* GestureSystem::PickUI(Vector2 p) const {
  // An installed raycast has the last word: when it answers null, the event system is not asked.
  if (_uiRaycast) return _uiRaycast(p);
  if (EventSystem* es = EventSystem::Of(_engine))
    if (auto hit = es->Raycast(p)) return hit->gameObject.Get();
  return nullptr;
}

GameObject* GestureSystem::PickObject(Vector2 p) const {
  // An installed picker replaces the whole search. Otherwise the first hit wins, in this order:
  // canvas space, the main camera's world, then the physics world's own screen pick.
  if (_objectPicker) return _objectPicker(p);
  auto* world = _engine.GetSubsystem<PhysicsWorld>();
  if (!world) return nullptr;
  // UI elements with colliders live in canvas space, other bodies in the camera's world.
  Vector2 w;
  if (ScreenToCanvasWorld(_engine, p, w))
    if (Collider2D* c = world->OverlapPoint(w)) return &c->GetGameObject();
  if (Camera::Main(_engine))
    if (Collider2D* c = world->OverlapPoint(ScreenToCameraWorld(_engine, p))) return &c->GetGameObject();
  if (Collider2D* c = world->PickAtScreen(p)) return &c->GetGameObject();
  return nullptr;
}

double GestureSystem::Now() const {
  return _engine.GetTime().RealtimeSinceStartup();
}

GestureSystem::Finger* GestureSystem::Find(int id) {
  for (auto& f : _fingers)
    if (f.id == id) return &f;
  return nullptr;
}

// Gives the lowest number not in use: with fingers 0 and 1 down, lifting 0 makes the next finger 0
// again. Double taps rely on this, as they match taps by index and not by touch id.
int GestureSystem::FreeIndex() const {
  for (int i = 0;; ++i) {
    bool used = std::any_of(_fingers.begin(), _fingers.end(), [&](const Finger& f) { return f.index == i; });
    if (!used) return i;
  }
}

// Picks what is under the finger now, unless keepDragPick asks for the object stored at DragStart,
// so a drag keeps its object after leaving it. The UI pick is fresh either way.
Gesture GestureSystem::Make(GestureKind kind, const Finger& f, bool keepDragPick) const {
  Gesture g;
  g.type = kind;
  g.fingerIndex = f.index;
  g.touchCount = TouchCount();
  g.position = f.position;
  g.startPosition = f.startPosition;
  g.deltaPosition = UpIsPositive(f.position - f.previousPosition);
  g.deltaTime = _engine.GetTime().UnscaledDeltaTime();
  g.actionTime = static_cast<float>(Now() - f.startTime);
  g.pickedUIElement = PickUI(f.position);
  g.isOverGui = g.pickedUIElement.Get() != nullptr;
  g.pickedObject = keepDragPick ? f.dragPicked : Handle<GameObject>(PickObject(f.position));
  return g;
}

void GestureSystem::Report(const Gesture& g) {
  _frameReports.push_back(g);
  // A handler can cause another report, so the depth tells when the outermost delivery ends and
  // marked subscribers can be erased.
  ++_dispatchDepth;
  const size_t n = _subscribers.size();  // later subscribers hear from the next report
  for (size_t i = 0; i < n; ++i) {
    if (_subscribers[i].removed) continue;
    if (_subscribers[i].kind != -1 && _subscribers[i].kind != static_cast<int>(g.type)) continue;
    auto handler = _subscribers[i].handler;  // the vector may grow while it runs
    handler(g);
  }
  if (--_dispatchDepth == 0) std::erase_if(_subscribers, [](const Subscriber& s) { return s.removed; });
}

// Each id is remembered in _released until its touch-up arrives; Update then drops the finger
// without calling Up, which would report a tap or drag end.
void GestureSystem::ReleasePins() {
  for (const Pin& p : _pins) {
    _engine.PushInput(InputEvent::PointerUp(p.id, p.position));
    _released.push_back(p.id);
  }
  _pins.clear();
}

void GestureSystem::Update(const std::vector<InputEvent>& events) {
  // Held fingers become long taps with time alone: keep the frames coming while any is down.
  struct RequestWhileTouched {
    GestureSystem& g;
    ~RequestWhileTouched() {
      if (!g._fingers.empty()) g._engine.RequestFrame();
    }
  } request{*this};
  _frameReports.clear();
  for (auto& f : _fingers) {
    // Taken before the events are applied, so a delta covers the whole frame: moves from 10 to 14
    // to 20 give 10.
    f.previousPosition = f.position;
    f.startedThisFrame = false;
  }
  const Keyboard& keys = Keyboard::Of(_engine);
  for (const InputEvent& e : events) {
    switch (e.type) {
      case InputEventType::PointerDown:
        if (e.fingerId == InputEvent::kMouseFinger) {
          _pointer = e.position;
          if (keys.CtrlHeld()) {
            // Desktop substitute for a finger held down: place or lift a pin.
            _mouseSwallowed = true;
            auto hit = std::find_if(_pins.begin(), _pins.end(), [&](const Pin& p) {
              return Vector2::Distance(p.position, e.position) <= kPinHitRadius;
            });
            if (hit != _pins.end()) {
              _engine.PushInput(InputEvent::PointerUp(hit->id, hit->position));
              _pins.erase(hit);
            } else {
              // The pin and its event share one id, and the counter moves on afterwards: 1000,
              // 1001 and so on.
              _pins.push_back({_nextPinId, e.position});
              _engine.PushInput(InputEvent::PointerDown(_nextPinId++, e.position));
            }
            break;
          }
        }
        // A pin released before its touch arrived never goes down.
        if (std::find(_released.begin(), _released.end(), e.fingerId) != _released.end()) break;
        Down(e);
        break;
      case InputEventType::PointerMove:
        if (e.fingerId == InputEvent::kMouseFinger) _pointer = e.position;
        // Only the position is stored here; Held reports the movement once per frame, however many
        // moves came in.
        if (Finger* f = Find(e.fingerId)) f->position = e.position;
        break;
      case InputEventType::PointerUp:
        if (e.fingerId == InputEvent::kMouseFinger) {
          _pointer = e.position;
          if (_mouseSwallowed) {
            _mouseSwallowed = false;
            break;
          }
        }
        if (auto r = std::find(_released.begin(), _released.end(), e.fingerId); r != _released.end()) {
          _released.erase(r);
          std::erase_if(_fingers, [&](const Finger& f) { return f.id == e.fingerId; });
          break;
        }
        Up(e);
        break;
      case InputEventType::Wheel: {
        // Desktop substitute for a two-finger pinch at the pointer.
        if (e.wheel.y == 0.0f) break;
        // A temporary finger that never enters the list, so the touch count is set by hand. One
        // notch of 1 gives a deltaPinch of 20 with the default step, and -2 gives -40.
        Finger f;
        f.index = 0;
        f.position = f.startPosition = f.previousPosition = _pointer;
        f.startTime = Now();
        Gesture g = Make(GestureKind::Pinch, f);
        g.touchCount = 2;
        g.deltaPinch = e.wheel.y * settings.wheelPinchStep;
        if (settings.reportOverUI || !g.isOverGui) Report(g);
        break;
      }
      default:
        break;
    }
  }
  for (size_t i = 0; i < _fingers.size(); ++i) {
    // A new finger has had its TouchStart in this frame; its TouchDown begins with the next one.
    if (_fingers[i].startedThisFrame) continue;
    Held(_fingers[i]);
  }
  Pinch();
}

void GestureSystem::Down(const InputEvent& e) {
  if (Find(e.fingerId)) return;  // a repeated down: keep the finger we have
  Finger f;
  f.index = FreeIndex();
  f.id = e.fingerId;
  f.position = f.startPosition = f.previousPosition = e.position;
  f.startTime = Now();
  f.startedThisFrame = true;
  _fingers.push_back(f);
  Finger& added = _fingers.back();
  if (!settings.reportOverUI && IsOverUI(e.position)) {
    // The finger stays in the list, holding its index and counting as a touch, but stays silent
    // until it lifts, even if it leaves the UI.
    added.suppressed = true;
    return;
  }
  Gesture g = Make(GestureKind::TouchStart, added);
  Report(g);
}

void GestureSystem::Held(Finger& f) {
  if (f.suppressed) return;
  const int id = f.id;
  Report(Make(GestureKind::TouchDown, f));
  Finger* live = Find(id);  // a handler may have changed the list
  if (!live) return;
  // Measured straight from the start, not along the path; exactly 15 pixels is still within the
  // default tolerance. Once set, dragging stays set, so returning to the start cannot produce a
  // long tap.
  if (!live->dragging && Vector2::Distance(live->position, live->startPosition) > settings.tapMaxMovement) {
    live->dragging = true;
    Gesture g = Make(GestureKind::DragStart, *live);
    // This is the object under the finger after it passed the tolerance, which may differ from the
    // one it first touched.
    live->dragPicked = g.pickedObject;
    Report(g);
    if (!(live = Find(id))) return;
  } else if (live->dragging) {
    Report(Make(GestureKind::Drag, *live, true));
    if (!(live = Find(id))) return;
  }
  if (!live->dragging && !live->longTapped && Now() - live->startTime >= settings.longTapTime) {
    live->longTapped = true;
    Report(Make(GestureKind::LongTap, *live));
  }
}

void GestureSystem::Up(const InputEvent& e) {
  auto it =
      std::find_if(_fingers.begin(), _fingers.end(), [&](const Finger& f) { return f.id == e.fingerId; });
  if (it == _fingers.end()) return;
  // Copied and erased before any report, so handlers cannot invalidate it and touchCount no longer
  // includes it: the last finger's TouchUp says 0.
  Finger f = *it;
  _fingers.erase(it);
  f.position = e.position;
  if (f.suppressed) return;
  const double now = Now();
  const float moved = Vector2::Distance(f.position, f.startPosition);
  Report(Make(GestureKind::TouchUp, f));
  if (!f.dragging && moved > settings.tapMaxMovement) {
    // All the movement came within the last frame: still a drag.
    f.dragging = true;
    Gesture g = Make(GestureKind::DragStart, f);
    f.dragPicked = g.pickedObject;
    Report(g);
  }
  if (f.dragging) {
    Report(Make(GestureKind::DragEnd, f, true));
    // The lower bound avoids dividing by zero when press and release have the same time. By
    // default, 90 pixels in 0.2 s (450 per second) is a swipe, but in 0.5 s (180) only a drag.
    const float duration = static_cast<float>(std::max(now - f.startTime, 1e-6));
    if (moved >= settings.swipeMinDistance && moved / duration >= settings.swipeMinSpeed) {
      Gesture g = Make(GestureKind::Swipe, f, true);
      g.swipeVector = UpIsPositive(f.position - f.startPosition);
      g.swipeLength = moved;
      g.swipe = DirectionOf(g.swipeVector);
      Report(g);
    }
    return;
  }
  // With the default times a long tap is already too long for a tap; the flag matters when
  // longTapTime is set below tapMaxDuration.
  if (f.longTapped || now - f.startTime > settings.tapMaxDuration) return;
  Report(Make(GestureKind::Tap, f));
  auto last =
      std::find_if(_lastTaps.begin(), _lastTaps.end(), [&](const LastTap& t) { return t.index == f.index; });
  // The gap runs from the first lift to the second press: lifting at 2.00 and pressing at 2.25
  // fits 0.3, even if the second lift comes at 2.60.
  if (last != _lastTaps.end() && f.startTime - last->end <= settings.doubleTapWindow &&
      Vector2::Distance(last->position, f.position) <= settings.doubleTapMaxDistance) {
    // Forgetting the first tap stops a third from pairing again: three quick taps give Tap, Tap,
    // DoubleTap, Tap.
    _lastTaps.erase(last);
    Report(Make(GestureKind::DoubleTap, f));
    return;
  }
  if (last != _lastTaps.end()) _lastTaps.erase(last);
  _lastTaps.push_back({f.index, now, f.position});
}

void GestureSystem::Pinch() {
  std::vector<const Finger*> down;
  for (const auto& f : _fingers)
    if (!f.suppressed) down.push_back(&f);
  if (down.size() < 2) {
    // A negative spread means there is nothing to compare with, so the first frame with two
    // fingers only records their distance.
    _lastSpread = -1.0f;
    return;
  }
  // The two lowest indices make the pair; further fingers are ignored. A spread going from 100 to
  // 130 reports +30.
  std::sort(down.begin(), down.end(), [](const Finger* a, const Finger* b) { return a->index < b->index; });
  const float spread = Vector2::Distance(down[0]->position, down[1]->position);
  const float previous = _lastSpread;
  _lastSpread = spread;
  if (previous < 0.0f || spread == previous) return;
  // A copy, so the report does not depend on pointers into _fingers. It sits midway between the
  // two but keeps the index, start position and start time of the lower finger.
  Finger mid = *down[0];
  mid.position = (down[0]->position + down[1]->position) * 0.5f;
  mid.previousPosition = (down[0]->previousPosition + down[1]->previousPosition) * 0.5f;
  Gesture g = Make(GestureKind::Pinch, mid);
  g.deltaPinch = spread - previous;
  Report(g);
}

}  // namespace engine
