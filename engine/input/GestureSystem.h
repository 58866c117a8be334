#pragma once
// The gesture library: turns the engine's pointer events (mouse as finger 0, touches with their
// own ids) into fingers and gesture reports, and hands each report to the global subscribers
// in the input-events phase of the frame. Per-object gesture components (QuickBase and the
// Quick* family) subscribe here.
//
// Reports of one frame, per finger in the order fingers went down:
//   TouchStart (the frame it goes down) | TouchDown (every later frame while down), then
//   DragStart once it moves beyond tapMaxMovement, Drag every frame after, LongTap once when
//   held still for longTapTime;
//   on release: TouchUp, then DragEnd and Swipe (after a drag) or Tap and DoubleTap (short and
//   still, without a long tap). Pinch after the fingers, when two fingers change their spread.
//
// Desktop substitutes (see DesktopInput.h for the full list shown by the F1 overlay):
//   Ctrl+click    pins a finger at the pointer (a real touch event with an id from
//                 kPinnedFingerBase, seen by the UI too); Ctrl+click on a pin lifts it.
//   mouse wheel   a Pinch report at the pointer, wheelPinchStep pixels per notch.
//
// One per Engine, created on first use.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Gesture.h"
#include "engine/input/GestureSettings.h"

namespace engine {

struct SubscriptionId {
  uint64_t id = 0;
  constexpr explicit operator bool() const { return id != 0; }
};

class GestureSystem : public Subsystem {
 public:
  static constexpr int kPinnedFingerBase = 1000;
  static constexpr int kHookOrder = -50;  // after the keyboard, before the sensors

  explicit GestureSystem(Engine& engine);
  ~GestureSystem() override;
  static GestureSystem& Of(Engine& engine);

  GestureSettings settings;

  // Subscribers are called in the order subscribed. A handler may subscribe or unsubscribe;
  // new subscribers hear from the next report on.
  using Handler = std::function<void(const Gesture&)>;
  SubscriptionId Subscribe(GestureKind kind, Handler handler);
  SubscriptionId SubscribeAll(Handler handler);
  void Unsubscribe(SubscriptionId id);

  // Picking. The UI raycast answers the topmost UI element under a window point (the UI event
  // system installs it); the object picker answers the scene object under it (default: the
  // physics world's pick, when the engine has one).
  using Picker = std::function<GameObject*(Vector2 windowPoint)>;
  void SetUiRaycast(Picker raycast) { _uiRaycast = std::move(raycast); }
  void SetObjectPicker(Picker picker) { _objectPicker = std::move(picker); }
  GameObject* PickUI(Vector2 windowPoint) const;
  GameObject* PickObject(Vector2 windowPoint) const;
  bool IsOverUI(Vector2 windowPoint) const { return PickUI(windowPoint) != nullptr; }

  struct Finger {
    int index = 0;
    int id = 0;  // the InputEvent finger id
    Vector2 position, startPosition, previousPosition;
    double startTime = 0.0;
    bool dragging = false;
    bool longTapped = false;
    bool startedThisFrame = false;
    bool suppressed = false;  // started over UI while reportOverUI is off
    Handle<GameObject> dragPicked;
  };
  const std::vector<Finger>& Fingers() const { return _fingers; }
  int TouchCount() const { return static_cast<int>(_fingers.size()); }
  int PinnedCount() const { return static_cast<int>(_pins.size()); }
  // Lifts every pinned finger: what they held is gone when a level is left or loaded. The lifts
  // reach the UI as touch events next frame, like a Ctrl+click on each pin, but report no
  // gesture (no tap or swipe that nobody made).
  void ReleasePins();
  // The reports of the current frame, in order (the sandbox lists them; tests read them).
  const std::vector<Gesture>& FrameReports() const { return _frameReports; }
  // The mouse pointer's last known window position, pressed or not.
  Vector2 PointerPosition() const { return _pointer; }

 private:
  struct Subscriber {
    uint64_t id;
    int kind;  // -1: every kind
    Handler handler;
    bool removed = false;
  };

  void Update(const std::vector<InputEvent>& events);
  void Down(const InputEvent& e);
  void Up(const InputEvent& e);
  void Held(Finger& f);
  void Pinch();
  Gesture Make(GestureKind kind, const Finger& f, bool keepDragPick = false) const;
  void Report(const Gesture& g);
  int FreeIndex() const;
  Finger* Find(int id);
  double Now() const;

  Engine& _engine;
  HookId _hook;
  std::vector<Finger> _fingers;
  std::vector<Subscriber> _subscribers;
  int _dispatchDepth = 0;
  uint64_t _nextId = 1;
  Picker _uiRaycast, _objectPicker;
  std::vector<Gesture> _frameReports;
  Vector2 _pointer;
  bool _mouseSwallowed = false;  // the Ctrl+click that placed or lifted a pin
  int _nextPinId = kPinnedFingerBase;
  struct Pin {
    int id;
    Vector2 position;
  };
  std::vector<Pin> _pins;      // placed by Ctrl+click; their touch events arrive next frame
  std::vector<int> _released;  // pins lifted by ReleasePins whose touch-up has not arrived yet
  float _lastSpread = -1.0f;
  struct LastTap {
    int index;
    double end;
    Vector2 position;
  };
  std::vector<LastTap> _lastTaps;
};

}  // namespace engine
