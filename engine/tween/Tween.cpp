/*
 * Runs the playback shared by all tweens: delay, loops, easing, completion and callbacks. Advance
 * adds elapsed time and Goto does the real work, turning an absolute position, delay included,
 * into a loop and a local time for the virtual Evaluate. Kill and Complete reach the end through
 * Goto as well. Since callbacks may kill the tween midway, _killed is tested again after several
 * of them. The setters return shared_from_this(), so a tween must be owned by a shared_ptr before
 * it is configured.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

std::shared_ptr<Tween> Tween::SetEase(Ease ease, float overshoot) {
  _ease = ease;
  _overshoot = overshoot;
  return shared_from_this();
}
std::shared_ptr<Tween> Tween::SetDelay(float seconds) {
  _delay = seconds < 0 ? 0 : seconds;
  return shared_from_this();
}
std::shared_ptr<Tween> Tween::SetLoops(int loops, LoopType type) {
  // Zero becomes one loop; a negative count means endless.
  _loops = loops == 0 ? 1 : loops;
  _loopType = type;
  return shared_from_this();
}
std::shared_ptr<Tween> Tween::SetUpdate(bool independentUpdate) {
  _independent = independentUpdate;
  return shared_from_this();
}
std::shared_ptr<Tween> Tween::SetRelative(bool relative) {
  _relative = relative;
  return shared_from_this();
}
std::shared_ptr<Tween> Tween::SetLink(ObjectHandle object) {
  _link = object;
  return shared_from_this();
}
std::shared_ptr<Tween> Tween::SetAutoKill(bool autoKill) {
  _autoKill = autoKill;
  return shared_from_this();
}
std::shared_ptr<Tween> Tween::OnStart(Callback fn) {
  _onStart = std::move(fn);
  return shared_from_this();
}
std::shared_ptr<Tween> Tween::OnUpdate(Callback fn) {
  _onUpdate = std::move(fn);
  return shared_from_this();
}
std::shared_ptr<Tween> Tween::OnStepComplete(Callback fn) {
  _onStepComplete = std::move(fn);
  return shared_from_this();
}
std::shared_ptr<Tween> Tween::OnComplete(Callback fn) {
  _onComplete = std::move(fn);
  return shared_from_this();
}
std::shared_ptr<Tween> Tween::OnKill(Callback fn) {
  _onKill = std::move(fn);
  return shared_from_this();
}

bool Tween::TargetAlive() const {
  // A handle that was never set does not count as dead; only one whose object has since gone does.
  if (!_target.IsNull() && !_target.IsAlive()) return false;
  if (!_link.IsNull() && !_link.IsAlive()) return false;
  return true;
}

bool Tween::TargetShown() const {
  Object* o = _target.Get();
  // A tween without a target counts as shown, one whose target has gone does not.
  if (!o) return _target.IsNull();
  if (auto* g = dynamic_cast<GameObject*>(o)) return g->ActiveInHierarchy();
  if (auto* c = dynamic_cast<Component*>(o)) return c->GetGameObject().ActiveInHierarchy();
  return true;
}

float Tween::FullDuration() const {
  if (_loops < 0) return std::numeric_limits<float>::infinity();
  // The delay counts once, not per loop: delay 0.5, duration 1 and 3 loops give 3.5.
  return _delay + _duration * float(_loops);
}

float Tween::Eased(float local) const {
  if (_duration <= 0.0f) return 1.0f;
  return EaseValue(_ease, local / _duration, _overshoot);
}

// Returns the part of dt that was not used: at position 0.9 of 1.0, a dt of 0.3 leaves 0.2. A
// finished or killed tween returns all of it.
float Tween::Advance(float dt) {
  if (_killed || _completed) return dt;
  float full = FullDuration();
  float target = _position + (dt > 0 ? dt : 0);
  float leftover = 0.0f;
  if (target > full) {
    leftover = target - full;
    target = full;
  }
  Goto(target, true);
  return leftover;
}

void Tween::Goto(float position, bool callbacks) {
  if (_killed) return;
  // The common step: running forward inside the loop it is already in.
  if (_started && !_completed && position >= _position && _duration > 0.0f) {
    float t = position - _delay;
    if (t >= 0.0f && (_loops < 0 || t < _duration * float(_loops))) {
      int loop = int(t / _duration);
      // Crossing into another loop must take the long path below, which runs the step callbacks
      // and the restart.
      if (loop == _loop) {
        _position = position;
        float local = t - float(loop) * _duration;
        bool odd = _loopType == LoopType::Yoyo && (loop % 2) == 1;
        Evaluate(loop, odd ? _duration - local : local, !odd, callbacks);
        if (!_killed && callbacks && _onUpdate) _onUpdate();
        return;
      }
    }
  }
  const float full = FullDuration();
  if (position < 0) position = 0;
  if (position > full) position = full;
  const bool forward = position >= _position;
  _position = position;
  // Inside the delay only the position is recorded; Startup and onStart wait until it has passed.
  if (position < _delay && !_started) return;
  if (!_started) {
    _started = true;
    Startup();
    if (callbacks && _onStart) _onStart();
    if (_killed) return;
  }
  float t = position - _delay;
  if (t < 0) t = 0;
  bool done = false;
  int loop = 0;
  float local = 0.0f;
  if (_duration <= 0.0f) {
    // Avoids dividing by a zero duration: a finite tween jumps to its last loop and is done, an
    // endless one stays on loop 0.
    loop = _loops > 0 ? _loops - 1 : 0;
    local = 0.0f;
    done = _loops > 0;
  } else if (_loops > 0 && t >= _duration * float(_loops)) {
    // The exact end belongs to the last loop: with duration 1 and 3 loops, t = 3 gives loop 2 at
    // local 1, where the floor below would give loop 3 at 0.
    loop = _loops - 1;
    local = _duration;
    done = true;
  } else {
    loop = int(std::floor(t / _duration));
    local = t - float(loop) * _duration;
  }
  auto mirrored = [&](int l, float x) {
    return _loopType == LoopType::Yoyo && (l % 2) == 1 ? _duration - x : x;
  };
  // Finish every loop the playhead passed, so no end value or callback is skipped.
  while (forward && _loop < loop) {
    // With duration 1, a step from 0.9 to 2.2 ends loops 0 and 1 here before loop 2 is evaluated
    // at 0.2.
    Evaluate(_loop, mirrored(_loop, _duration), _loopType != LoopType::Yoyo || _loop % 2 == 0, callbacks);
    if (_killed) return;
    if (callbacks && _onStepComplete) _onStepComplete();
    ++_loop;
    if (_loopType != LoopType::Yoyo) OnLoopRestart();
  }
  if (!forward) _loop = loop;
  bool evalForward = forward;
  // Odd yoyo loops run mirrored, so moving forward in time plays their content backwards: t = 1.25
  // with duration 1 is evaluated at 0.75.
  if (_loopType == LoopType::Yoyo && loop % 2 == 1) evalForward = !forward;
  Evaluate(loop, mirrored(loop, _duration <= 0 ? 0 : local), evalForward, callbacks);
  if (_killed) return;
  if (callbacks && _onUpdate) _onUpdate();
  if (done && !_completed) {
    // Set before the callbacks, so a Complete() called from one of them returns at once. The last
    // loop's step callback belongs here because the loop above stops short of it.
    _completed = true;
    if (callbacks && _onStepComplete) _onStepComplete();
    if (callbacks && _onComplete) _onComplete();
  }
}

void Tween::Kill(bool complete) {
  if (_killed) return;
  if (complete && !_completed && TargetAlive()) {
    float end = FullDuration();
    // Infinity is no usable position, so the boundary after the current loop is taken: delay 0.5,
    // duration 1 and _loop 2 give 3.5.
    if (std::isinf(end)) end = _delay + _duration * float(_loop + 1);
    Goto(end, false);
    _completed = true;
    if (_onComplete) _onComplete();
  }
  // Set before onKill, so a Kill() from that callback does nothing.
  _killed = true;
  if (_onKill) _onKill();
}

void Tween::Complete() {
  if (_killed || _completed) return;
  float end = FullDuration();
  if (std::isinf(end)) end = _delay + _duration * float(_loop + 1);
  Goto(end, true);
  // Goto has already completed a finite tween and run onComplete; an endless one gets both here.
  if (!_completed) {
    _completed = true;
    if (_onComplete) _onComplete();
  }
  if (_autoKill) Kill();
}

void Tween::Rewind() {
  if (_killed) return;
  // Only a started tween has something to put back. _started stays true, so Startup and onStart do
  // not run again on replay.
  if (_started && TargetAlive()) Evaluate(0, 0.0f, false, false);
  _position = 0;
  _loop = 0;
  _completed = false;
  _paused = true;
}

}  // namespace engine
