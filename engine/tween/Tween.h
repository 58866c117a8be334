#pragma once
// One animation: a playhead over [delay, delay + duration x loops] that eases a value (a
// Tweener) or drives a timeline of others (a Sequence). Created by the factories in Tweens.h,
// owned by the engine's TweenManager, which advances it in the frame's tweens phase by the
// scaled frame time (or the real one with SetUpdate(true)).
//
// Lifetime: a tween is tied to its target's handle. When the target object or component is
// destroyed the tween is killed without callbacks and never touches it again. Holding the
// shared pointer keeps only the inert tween alive, never its target.
//
// The playhead is absolute: each step evaluates the value at the new position, so frame
// times never accumulate rounding; Advance returns the time beyond the end that was not used.
//
//   auto t = tween::Scale(box, 1.0f, 0.4f)->SetEase(Ease::OutBack)->OnComplete([] { ... });
//   t->Kill();              // stops where it is
//   t->Kill(true);          // jumps to the end and runs OnComplete

#include <functional>
#include <limits>
#include <memory>

#include "engine/core/Handle.h"
#include "engine/tween/Ease.h"

namespace engine {

class Sequence;
class TweenManager;

enum class LoopType { Restart, Yoyo, Incremental };

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;
  virtual ~Tween() = default;

  std::shared_ptr<Tween> SetEase(Ease ease, float overshoot = 1.70158f);
  std::shared_ptr<Tween> SetDelay(float seconds);
  // loops < 0: endless (not inside a sequence, where it counts as one loop).
  std::shared_ptr<Tween> SetLoops(int loops, LoopType type = LoopType::Restart);
  // true: runs on real time, ignoring the time scale.
  std::shared_ptr<Tween> SetUpdate(bool independentUpdate);
  // The end value is an offset from the start value.
  std::shared_ptr<Tween> SetRelative(bool relative = true);
  // Ties the tween to another object as well (it dies with either).
  std::shared_ptr<Tween> SetLink(ObjectHandle object);
  std::shared_ptr<Tween> SetAutoKill(bool autoKill);
  std::shared_ptr<Tween> OnStart(Callback fn);
  std::shared_ptr<Tween> OnUpdate(Callback fn);
  std::shared_ptr<Tween> OnStepComplete(Callback fn);
  std::shared_ptr<Tween> OnComplete(Callback fn);
  std::shared_ptr<Tween> OnKill(Callback fn);

  void Pause() { _paused = true; }
  void Play() { _paused = false; }
  // Stops the tween. With complete, it first jumps to its end (endless loops: the end of the
  // current loop) and runs OnComplete. OnKill runs either way.
  void Kill(bool complete = false);
  // Jumps to the end, runs OnComplete; killed afterwards unless autoKill is off.
  void Complete();
  // Back to the start values (the playhead at 0), paused.
  void Rewind();

  bool IsActive() const { return !_killed; }
  bool IsPlaying() const { return !_killed && !_paused && !_completed; }
  bool IsComplete() const { return _completed; }
  bool IsIndependent() const { return _independent; }
  float Delay() const { return _delay; }
  float Duration() const { return _duration; }
  int Loops() const { return _loops; }
  // delay + duration x loops; infinity for endless loops.
  float FullDuration() const;
  float Position() const { return _position; }
  // The target's objects are alive (a tween without a target is always alive).
  virtual bool TargetAlive() const;
  // Whether running it can change what is on screen: its target (or the target's object) is
  // active in the hierarchy; a tween without a target always can.
  bool TargetShown() const;

  // Moves the playhead by dt (>= 0) and returns the part of dt beyond the end.
  float Advance(float dt);
  // Moves the playhead to `position`; callbacks run only when moving forward with
  // `callbacks`.
  void Goto(float position, bool callbacks);

 protected:
  explicit Tween(float duration) : _duration(duration < 0 ? 0 : duration) {}
  // Called once when the playhead first passes the delay: capture start values here.
  virtual void Startup() {}
  // Evaluates one loop at `local` in [0, duration] (already mirrored for yoyo loops).
  virtual void Evaluate(int loop, float local, bool forward, bool callbacks) = 0;
  // A Restart or Incremental loop begins again.
  virtual void OnLoopRestart() {}
  float Eased(float local) const;

  ObjectHandle _target;
  ObjectHandle _link;
  bool _relative = false;
  LoopType _loopType = LoopType::Restart;

 private:
  friend class Sequence;
  friend class TweenManager;

  float _duration;
  float _delay = 0.0f;
  int _loops = 1;
  Ease _ease = Ease::OutQuad;
  float _overshoot = 1.70158f;
  bool _independent = false;
  bool _autoKill = true;
  bool _paused = false;
  bool _started = false;
  bool _completed = false;
  bool _killed = false;
  bool _nested = false;  // owned by a sequence, not by the manager
  float _position = 0.0f;
  int _loop = 0;
  Callback _onStart, _onUpdate, _onStepComplete, _onComplete, _onKill;
};

using TweenPtr = std::shared_ptr<Tween>;

// A value eased from its start (read when the tween starts) to `end`.
template <class T>
class Tweener : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;
  Tweener(ObjectHandle target, Getter get, Setter set, T end, float duration)
      : Tween(duration), _get(std::move(get)), _set(std::move(set)), _endValue(end) {
    _target = target;
  }

  const T& StartValue() const { return _start; }
  const T& EndValue() const { return _end; }

 protected:
  void Startup() override {
    _start = _get();
    _end = _relative ? T(_start + _endValue) : _endValue;
  }
  // The caller checked the target; the setter resolves its handle again before writing.
  void Evaluate(int loop, float local, bool, bool) override {
    float e = Eased(local);
    T change = _end - _start;
    T v = _start + change * e;
    if (_loopType == LoopType::Incremental) v = v + change * float(loop);
    _set(v);
  }

  Getter _get;
  Setter _set;
  T _endValue;
  T _start{};
  T _end{};
};

// A value computed from the start value and the eased progress (punch, shake, jump, path).
template <class T>
class FunctionTweener : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;
  using Shape = std::function<T(const T& start, float progress)>;
  FunctionTweener(ObjectHandle target, Getter get, Setter set, Shape shape, float duration)
      : Tween(duration), _get(std::move(get)), _set(std::move(set)), _shape(std::move(shape)) {
    _target = target;
  }

 protected:
  void Startup() override { _start = _get(); }
  void Evaluate(int, float local, bool, bool) override { _set(_shape(_start, Eased(local))); }

  Getter _get;
  Setter _set;
  Shape _shape;
  T _start{};
};

}  // namespace engine
