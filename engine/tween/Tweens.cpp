/*
 * Builds every kind of tween and hands it to the engine's TweenManager, which then steps it. Plain
 * eased values on a Transform go through Value, other eased values through Run, and motions
 * computed from a start value and a progress (punch, shake, jump, path) through RunShape. Start
 * values are read when the tween starts rather than when it is built, so settings chained on the
 * returned pointer still count. The accessors made here hold an id or a handle and resolve it on
 * each use, since a target can die while its tween is still listed.
 */
#include "engine/tween/Tweens.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine::tween {

namespace {

// The tween is already in the manager's list when this returns. The caller chains its settings
// straight away, before the next Update can step it.
template <class T>
TweenPtr Run(Engine& engine, ObjectHandle target, std::function<T()> get, std::function<void(const T&)> set,
             T end, float duration) {
  auto t = std::make_shared<Tweener<T>>(target, std::move(get), std::move(set), end, duration);
  TweenManager::Of(engine).Add(t);
  return t;
}

// FunctionTweener looks at neither the relative flag nor the loop number, so SetRelative and
// LoopType::Incremental change nothing on these tweens: each Restart loop replays the same motion
// from the same start.
template <class T>
TweenPtr RunShape(Engine& engine, ObjectHandle target, std::function<T()> get,
                  std::function<void(const T&)> set, typename FunctionTweener<T>::Shape shape, float duration,
                  Ease ease) {
  auto t = std::make_shared<FunctionTweener<T>>(target, std::move(get), std::move(set), std::move(shape),
                                                duration);
  // Replaces the OutQuad default, which would bend the timing of the shape. A later SetEase by the
  // caller still wins.
  t->SetEase(ease);
  TweenManager::Of(engine).Add(t);
  return t;
}

// Accessors that resolve the target on every use, so a dead target is never touched. The id
// was taken from a live C and a slot's generation changes when its object dies, so a live
// object behind that id is that same C: a static cast is exact and spares a dynamic_cast per
// frame per tween.
template <class C, class T, class Get, class Set>
std::pair<std::function<T()>, std::function<void(const T&)>> Access(C& obj, Get get, Set set) {
  ObjectId id = obj.Id();
  return {[id, get]() -> T {
            if (Object* o = Object::Resolve(id)) return get(*static_cast<C*>(o));
            return T{};
          },
          [id, set](const T& v) {
            if (Object* o = Object::Resolve(id)) set(*static_cast<C*>(o), v);
          }};
}

// A tweener on a Transform through plain accessor functions: the per-frame path is one table
// lookup and one direct call, which keeps a thousand running tweens close to a bare loop.
template <class T>
class TransformTweener final : public Tweener<T> {
 public:
  using Get = T (*)(Transform&);
  using Set = void (*)(Transform&, const T&);
  // The base gets an empty getter and setter, and calling an empty std::function throws. Startup
  // and Evaluate must therefore both stay overridden here, as they are the base's only users of
  // them.
  TransformTweener(Transform& t, Get get, Set set, T end, float duration)
      : Tweener<T>(ObjectHandle(&t), {}, {}, end, duration), _id(t.Id()), _getFn(get), _setFn(set) {}

 protected:
  void Startup() override {
    // With the target gone the start stays at T{}, and Evaluate then returns before it writes
    // anything.
    if (Object* o = Object::Resolve(_id)) this->_start = _getFn(*static_cast<Transform*>(o));
    this->_end = this->_relative ? T(this->_start + this->_endValue) : this->_endValue;
  }
  void Evaluate(int loop, float local, bool, bool) override {
    Object* o = Object::Resolve(_id);
    if (!o) return;
    T change = this->_end - this->_start;
    T v = this->_start + change * this->Eased(local);
    // Each finished loop shifts the value by one full change. From 0 to 10, loop 2 at eased
    // progress 0.5 gives 5 + 10 x 2 = 25.
    if (this->_loopType == LoopType::Incremental) v = v + change * float(loop);
    _setFn(*static_cast<Transform*>(o), v);
  }

 private:
  ObjectId _id;
  Get _getFn;
  Set _setFn;
};

// Callers name T explicitly, which lets their lambdas convert to these function pointers. Only
// lambdas without captures convert, so an accessor that needs extra state has to go through Access
// and Run instead.
template <class T>
TweenPtr Value(Transform& t, T end, float duration, T (*get)(Transform&), void (*set)(Transform&, const T&)) {
  auto tw = std::make_shared<TransformTweener<T>>(t, get, set, end, duration);
  TweenManager::Of(t.GetEngine()).Add(tw);
  return tw;
}

// A sine of `vibrato` half waves that shrinks linearly to nothing, with the negative swings scaled
// by elasticity. It is zero at p = 0 and p = 1, so a punch ends where it began. With vibrato 6 and
// elasticity 0.6, p = 0.25 gives sin(1.5 pi) = -1, then -0.6, then -0.6 x 0.75 = -0.45.
float PunchWave(float p, int vibrato, float elasticity) {
  float w = std::sin(p * kPi * float(std::max(1, vibrato)));
  if (w < 0) w *= Clamp01(elasticity);
  return w * (1.0f - p);
}

// Offsets of a shake: point 0 and the last are zero; between them random turns.
std::shared_ptr<std::vector<Vector3>> ShakeOffsets(float duration, Vector3 strength, int vibrato,
                                                   float randomness, bool fadeOut, bool oneAxis) {
  // The number of segments, so the result holds n + 1 points. A duration of 0.6 with vibrato 14
  // gives 8.4, rounded to 8. The minimum of 2 leaves at least one moving point between the two
  // zeros.
  int n = std::max(2, int(std::lround(float(vibrato) * duration)));
  auto out = std::make_shared<std::vector<Vector3>>();
  out->push_back({});
  // The random values are drawn when the tween is built, so all its loops replay the same shake.
  float angle = Random::Range(0.0f, 360.0f);
  for (int i = 1; i < n; ++i) {
    float fade = fadeOut ? 1.0f - float(i) / float(n) : 1.0f;
    if (oneAxis) {
      // Odd points go one way and even points the other, each by half to all of the strength, so
      // the motion swings across the centre at every step.
      float sign = (i % 2) ? 1.0f : -1.0f;
      float amp = Random::Range(0.5f, 1.0f);
      out->push_back({strength.x * sign * amp * fade, 0, 0});
    } else {
      // Half a turn plus some noise puts each point roughly opposite the one before; a randomness
      // of 0 shakes along a single line. The z offset stays zero whatever strength.z is.
      angle = angle + 180.0f + Random::Range(-randomness, randomness);
      float rad = angle * kDeg2Rad;
      out->push_back({strength.x * std::cos(rad) * fade, strength.y * std::sin(rad) * fade, 0});
    }
  }
  out->push_back({});
  return out;
}

// Needs at least two points, or the size - 2 below wraps around; ShakeOffsets returns three or
// more.
Vector3 ShakeAt(const std::vector<Vector3>& offsets, float p) {
  float f = Clamp01(p) * float(offsets.size() - 1);
  // Capped at the last segment so that i + 1 stays in range. With 9 points, p = 1 gives f = 8 and
  // i = 7, and the remaining fraction of 1 lands on the final zero.
  size_t i = std::min(size_t(f), offsets.size() - 2);
  return Vector3::LerpUnclamped(offsets[i], offsets[i + 1], f - float(i));
}

// Shared by pointer with the shape function, so the table built on the first evaluation serves
// every later one, including copies of that function. It is not rebuilt when a loop restarts.
struct PathState {
  std::vector<Vector3> points;
  PathType type;
  int resolution;
  bool built = false;
  std::vector<Vector3> samples;
  std::vector<float> lengths;
  // The target's start position becomes the first point of the curve. lengths[i] is the distance
  // travelled up to samples[i]: the points (0,0), (3,4), (3,10) on a linear path give 0, 5, 11.
  void Build(Vector3 start) {
    std::vector<Vector3> all{start};
    all.insert(all.end(), points.begin(), points.end());
    samples = SamplePath(all, type, resolution);
    lengths.assign(samples.size(), 0.0f);
    for (size_t i = 1; i < samples.size(); ++i)
      lengths[i] = lengths[i - 1] + Vector3::Distance(samples[i - 1], samples[i]);
    built = true;
  }
};

TweenPtr PathOn(Transform& t, std::vector<Vector3> points, float duration, PathType type, int resolution,
                bool local) {
  // SamplePath steps by 1 / resolution, and a resolution below 1 would leave it with the first
  // point alone.
  auto state = std::make_shared<PathState>(PathState{std::move(points), type, std::max(1, resolution)});
  Handle<Transform> h(&t);
  std::function<Vector3()> get = [h, local]() -> Vector3 {
    if (Transform* x = h.Get()) return local ? x->LocalPosition() : x->Position();
    return {};
  };
  std::function<void(const Vector3&)> set = [h, local](const Vector3& v) {
    if (Transform* x = h.Get()) {
      if (local)
        x->SetLocalPosition(v);
      else
        x->SetPosition(v);
    }
  };
  return RunShape<Vector3>(
      t.GetEngine(), ObjectHandle(&t), get, set,
      [state](const Vector3& start, float p) {
        // Built here because the start position is known only once the tween has started. Progress
        // then runs over distance, so the linear ease gives a constant speed however unevenly the
        // points are spaced.
        if (!state->built) state->Build(start);
        return PathPoint(state->samples, state->lengths, p);
      },
      duration, Ease::Linear);
}

}  // namespace

// The caller's getter and setter are used as they are, with no check of the target around them.
// The target only ties the tween's lifetime, visibility and KillTweensOf to an object, so a setter
// that touches that object should resolve it itself.
TweenPtr To(Engine& engine, ObjectHandle target, std::function<float()> get,
            std::function<void(const float&)> set, float end, float duration) {
  return Run<float>(engine, target, std::move(get), std::move(set), end, duration);
}
TweenPtr To(Engine& engine, ObjectHandle target, std::function<Vector3()> get,
            std::function<void(const Vector3&)> set, Vector3 end, float duration) {
  return Run<Vector3>(engine, target, std::move(get), std::move(set), end, duration);
}

TweenPtr Move(Transform& t, Vector3 to, float d) {
  return Value<Vector3>(
      t, to, d, [](Transform& x) { return x.Position(); },
      [](Transform& x, const Vector3& v) { x.SetPosition(v); });
}
TweenPtr MoveX(Transform& t, float to, float d) {
  return Value<float>(
      t, to, d, [](Transform& x) { return x.Position().x; },
      [](Transform& x, const float& v) {
        // Reads the position afresh and replaces only x, so a MoveY on the same Transform, or
        // other code moving it in y, keeps its effect. Writing back a stored position would undo
        // it. The other single-axis tweens do the same.
        auto p = x.Position();
        p.x = v;
        x.SetPosition(p);
      });
}
TweenPtr MoveY(Transform& t, float to, float d) {
  return Value<float>(
      t, to, d, [](Transform& x) { return x.Position().y; },
      [](Transform& x, const float& v) {
        auto p = x.Position();
        p.y = v;
        x.SetPosition(p);
      });
}
TweenPtr LocalMove(Transform& t, Vector3 to, float d) {
  return Value<Vector3>(
      t, to, d, [](Transform& x) { return x.LocalPosition(); },
      [](Transform& x, const Vector3& v) { x.SetLocalPosition(v); });
}
TweenPtr LocalMoveX(Transform& t, float to, float d) {
  return Value<float>(
      t, to, d, [](Transform& x) { return x.LocalPosition().x; },
      [](Transform& x, const float& v) {
        auto p = x.LocalPosition();
        p.x = v;
        x.SetLocalPosition(p);
      });
}
TweenPtr LocalMoveY(Transform& t, float to, float d) {
  return Value<float>(
      t, to, d, [](Transform& x) { return x.LocalPosition().y; },
      [](Transform& x, const float& v) {
        auto p = x.LocalPosition();
        p.y = v;
        x.SetLocalPosition(p);
      });
}

// anchoredPosition belongs to RectTransform, while Value takes accessors on a plain Transform,
// hence the route through Access and Run.
TweenPtr AnchorPos(RectTransform& t, Vector2 to, float d) {
  auto [g, s] = Access<RectTransform, Vector2>(
      t, [](RectTransform& x) { return x.anchoredPosition; },
      [](RectTransform& x, const Vector2& v) { x.anchoredPosition = v; });
  return Run<Vector2>(t.GetEngine(), ObjectHandle(&t), g, s, to, d);
}
TweenPtr AnchorPosX(RectTransform& t, float to, float d) {
  auto [g, s] = Access<RectTransform, float>(
      t, [](RectTransform& x) { return x.anchoredPosition.x; },
      [](RectTransform& x, const float& v) { x.anchoredPosition.x = v; });
  return Run<float>(t.GetEngine(), ObjectHandle(&t), g, s, to, d);
}
TweenPtr AnchorPosY(RectTransform& t, float to, float d) {
  auto [g, s] = Access<RectTransform, float>(
      t, [](RectTransform& x) { return x.anchoredPosition.y; },
      [](RectTransform& x, const float& v) { x.anchoredPosition.y = v; });
  return Run<float>(t.GetEngine(), ObjectHandle(&t), g, s, to, d);
}
TweenPtr SizeDelta(RectTransform& t, Vector2 to, float d) {
  auto [g, s] = Access<RectTransform, Vector2>(
      t, [](RectTransform& x) { return x.sizeDelta; },
      [](RectTransform& x, const Vector2& v) { x.sizeDelta = v; });
  return Run<Vector2>(t.GetEngine(), ObjectHandle(&t), g, s, to, d);
}

// The z scale is driven to the same value as x and y.
TweenPtr Scale(Transform& t, float to, float d) {
  return Scale(t, Vector3{to, to, to}, d);
}
TweenPtr Scale(Transform& t, Vector3 to, float d) {
  return Value<Vector3>(
      t, to, d, [](Transform& x) { return x.LocalScale(); },
      [](Transform& x, const Vector3& v) { x.SetLocalScale(v); });
}
TweenPtr ScaleX(Transform& t, float to, float d) {
  return Value<float>(
      t, to, d, [](Transform& x) { return x.LocalScale().x; },
      [](Transform& x, const float& v) {
        auto s = x.LocalScale();
        s.x = v;
        x.SetLocalScale(s);
      });
}
TweenPtr ScaleY(Transform& t, float to, float d) {
  return Value<float>(
      t, to, d, [](Transform& x) { return x.LocalScale().y; },
      [](Transform& x, const float& v) {
        auto s = x.LocalScale();
        s.y = v;
        x.SetLocalScale(s);
      });
}
// The angle is eased as a plain number, with no search for the shorter way round: from 350 to 10
// it runs down through 180. For a turn by a given amount, use SetRelative.
TweenPtr Rotate(Transform& t, float to, float d) {
  return Value<float>(
      t, to, d, [](Transform& x) { return x.Rotation(); },
      [](Transform& x, const float& v) { x.SetRotation(v); });
}
TweenPtr LocalRotate(Transform& t, float to, float d) {
  return Value<float>(
      t, to, d, [](Transform& x) { return x.LocalRotation(); },
      [](Transform& x, const float& v) { x.SetLocalRotation(v); });
}

TweenPtr Fade(Graphic& gr, float to, float d) {
  auto [g, s] = Access<Graphic, float>(
      gr, [](Graphic& x) { return x.color.a; }, [](Graphic& x, const float& v) { x.color.a = v; });
  return Run<float>(gr.GetEngine(), ObjectHandle(&gr), g, s, to, d);
}
TweenPtr Fade(CanvasGroup& cg, float to, float d) {
  auto [g, s] = Access<CanvasGroup, float>(
      cg, [](CanvasGroup& x) { return x.alpha; }, [](CanvasGroup& x, const float& v) { x.alpha = v; });
  return Run<float>(cg.GetEngine(), ObjectHandle(&cg), g, s, to, d);
}
// Writes all four channels, alpha included. When a Fade runs on the same Graphic, whichever tween
// comes later in the manager's list sets the alpha for that frame.
TweenPtr ColorTo(Graphic& gr, Color to, float d) {
  auto [g, s] = Access<Graphic, Color>(
      gr, [](Graphic& x) { return x.color; }, [](Graphic& x, const Color& v) { x.color = v; });
  return Run<Color>(gr.GetEngine(), ObjectHandle(&gr), g, s, to, d);
}
// An ease that overshoots can pass the end value; the clamp holds a step to 1.1 at 1, so a full
// image stays full.
TweenPtr FillAmount(Image& im, float to, float d) {
  auto [g, s] = Access<Image, float>(
      im, [](Image& x) { return x.fillAmount; }, [](Image& x, const float& v) { x.fillAmount = Clamp01(v); });
  return Run<float>(im.GetEngine(), ObjectHandle(&im), g, s, to, d);
}

// Each step writes the start plus an offset, so for its duration the punch overrides anything else
// that moves the target. A punch of 10 with vibrato 1 reaches 10 x 1 x 0.5 = 5 at half time,
// because the wave is already fading.
TweenPtr PunchPosition(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
  auto [g, s] = Access<Transform, Vector3>(
      t, [](Transform& x) { return x.LocalPosition(); },
      [](Transform& x, const Vector3& v) { x.SetLocalPosition(v); });
  return RunShape<Vector3>(
      t.GetEngine(), ObjectHandle(&t), g, s,
      [=](const Vector3& start, float p) { return start + punch * PunchWave(p, vibrato, elasticity); }, d,
      Ease::Linear);
}
TweenPtr PunchAnchorPos(RectTransform& t, Vector2 punch, float d, int vibrato, float elasticity) {
  auto [g, s] = Access<RectTransform, Vector2>(
      t, [](RectTransform& x) { return x.anchoredPosition; },
      [](RectTransform& x, const Vector2& v) { x.anchoredPosition = v; });
  return RunShape<Vector2>(
      t.GetEngine(), ObjectHandle(&t), g, s,
      [=](const Vector2& start, float p) { return start + punch * PunchWave(p, vibrato, elasticity); }, d,
      Ease::Linear);
}
TweenPtr PunchRotation(Transform& t, float punch, float d, int vibrato, float elasticity) {
  auto [g, s] = Access<Transform, float>(
      t, [](Transform& x) { return x.LocalRotation(); },
      [](Transform& x, const float& v) { x.SetLocalRotation(v); });
  return RunShape<float>(
      t.GetEngine(), ObjectHandle(&t), g, s,
      [=](const float& start, float p) { return start + punch * PunchWave(p, vibrato, elasticity); }, d,
      Ease::Linear);
}
// The punch is added to the scale, not multiplied with it. From 1 with a punch of 0.25 and vibrato
// 6, the first peak, at p = 1/12, is 1 + 0.25 x 11/12, about 1.23.
TweenPtr PunchScale(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
  auto [g, s] = Access<Transform, Vector3>(
      t, [](Transform& x) { return x.LocalScale(); },
      [](Transform& x, const Vector3& v) { x.SetLocalScale(v); });
  return RunShape<Vector3>(
      t.GetEngine(), ObjectHandle(&t), g, s,
      [=](const Vector3& start, float p) { return start + punch * PunchWave(p, vibrato, elasticity); }, d,
      Ease::Linear);
}

TweenPtr ShakePosition(Transform& t, float d, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  // The duration also sets how many points there are, so a longer shake gets more swings, not
  // slower ones.
  auto offsets = ShakeOffsets(d, strength, vibrato, randomness, fadeOut, false);
  auto [g, s] = Access<Transform, Vector3>(
      t, [](Transform& x) { return x.LocalPosition(); },
      [](Transform& x, const Vector3& v) { x.SetLocalPosition(v); });
  return RunShape<Vector3>(
      t.GetEngine(), ObjectHandle(&t), g, s,
      [offsets](const Vector3& start, float p) { return start + ShakeAt(*offsets, p); }, d, Ease::Linear);
}
TweenPtr ShakeAnchorPos(RectTransform& t, float d, Vector2 strength, int vibrato, float randomness,
                        bool fadeOut) {
  auto offsets = ShakeOffsets(d, Vector3(strength), vibrato, randomness, fadeOut, false);
  auto [g, s] = Access<RectTransform, Vector2>(
      t, [](RectTransform& x) { return x.anchoredPosition; },
      [](RectTransform& x, const Vector2& v) { x.anchoredPosition = v; });
  return RunShape<Vector2>(
      t.GetEngine(), ObjectHandle(&t), g, s,
      [offsets](const Vector2& start, float p) { return start + ShakeAt(*offsets, p).XY(); }, d,
      Ease::Linear);
}
TweenPtr ShakeRotation(Transform& t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
  // A rotation is one number: the strength travels in x, the single-axis mode fills only x, and
  // the shape reads only x back.
  auto offsets = ShakeOffsets(d, {strength, 0, 0}, vibrato, randomness, fadeOut, true);
  auto [g, s] = Access<Transform, float>(
      t, [](Transform& x) { return x.LocalRotation(); },
      [](Transform& x, const float& v) { x.SetLocalRotation(v); });
  return RunShape<float>(
      t.GetEngine(), ObjectHandle(&t), g, s,
      [offsets](const float& start, float p) { return start + ShakeAt(*offsets, p).x; }, d, Ease::Linear);
}
TweenPtr ShakeScale(Transform& t, float d, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  auto offsets = ShakeOffsets(d, strength, vibrato, randomness, fadeOut, false);
  auto [g, s] = Access<Transform, Vector3>(
      t, [](Transform& x) { return x.LocalScale(); },
      [](Transform& x, const Vector3& v) { x.SetLocalScale(v); });
  return RunShape<Vector3>(
      t.GetEngine(), ObjectHandle(&t), g, s,
      [offsets](const Vector3& start, float p) { return start + ShakeAt(*offsets, p); }, d, Ease::Linear);
}

// A straight line to `to` with `jumps` arches of height `power` added in y. From x = 0 to 220 with
// power 40 and 2 jumps, p = 0.25 gives x = 55 at the full 40, and p = 0.5 touches the line again
// at x = 110.
TweenPtr JumpAnchorPos(RectTransform& t, Vector2 to, float power, int jumps, float d) {
  auto [g, s] = Access<RectTransform, Vector2>(
      t, [](RectTransform& x) { return x.anchoredPosition; },
      [](RectTransform& x, const Vector2& v) { x.anchoredPosition = v; });
  int n = std::max(1, jumps);
  return RunShape<Vector2>(
      t.GetEngine(), ObjectHandle(&t), g, s,
      [=](const Vector2& start, float p) {
        // Unclamped, so an overshooting ease carries the line past `to`; the arch below clamps p
        // and so adds no hop out there.
        Vector2 v = Vector2::LerpUnclamped(start, to, p);
        v.y += power * std::fabs(std::sin(kPi * float(n) * Clamp01(p)));
        return v;
      },
      d, Ease::Linear);
}
TweenPtr Jump(Transform& t, Vector3 to, float power, int jumps, float d) {
  auto [g, s] = Access<Transform, Vector3>(
      t, [](Transform& x) { return x.Position(); }, [](Transform& x, const Vector3& v) { x.SetPosition(v); });
  int n = std::max(1, jumps);
  return RunShape<Vector3>(
      t.GetEngine(), ObjectHandle(&t), g, s,
      [=](const Vector3& start, float p) {
        Vector3 v = Vector3::LerpUnclamped(start, to, p);
        v.y += power * std::fabs(std::sin(kPi * float(n) * Clamp01(p)));
        return v;
      },
      d, Ease::Linear);
}

// Points are world positions here and local ones in LocalPath. Both are absolute, not offsets from
// the start.
TweenPtr Path(Transform& t, std::vector<Vector3> points, float d, PathType type, int resolution) {
  return PathOn(t, std::move(points), d, type, resolution, false);
}
TweenPtr LocalPath(Transform& t, std::vector<Vector3> points, float d, PathType type, int resolution) {
  return PathOn(t, std::move(points), d, type, resolution, true);
}

// Catmull-Rom passes through every given point. The result has 1 + (points - 1) x resolution
// samples: 6 points at resolution 12 give 61. A linear path needs no extra samples, as PathPoint
// interpolates between the points anyway.
std::vector<Vector3> SamplePath(const std::vector<Vector3>& pts, PathType type, int resolution) {
  if (pts.size() < 2 || type == PathType::Linear) return pts;
  std::vector<Vector3> out{pts.front()};
  const size_t n = pts.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    // Each segment needs a neighbour on both sides. At the ends one is made by mirroring the inner
    // point through the end point: for 0 and 10 the missing ones are -10 and 20, so the curve
    // leaves and arrives along the segment itself.
    Vector3 p0 = i == 0 ? pts[0] * 2.0f - pts[1] : pts[i - 1];
    Vector3 p1 = pts[i], p2 = pts[i + 1];
    Vector3 p3 = i + 2 < n ? pts[i + 2] : pts[n - 1] * 2.0f - pts[n - 2];
    // Starts at 1 because u = 0 is the point that the previous segment, or the initial push,
    // already stored.
    for (int k = 1; k <= resolution; ++k) {
      float u = float(k) / float(resolution), u2 = u * u, u3 = u2 * u;
      out.push_back((p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
                     (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
                    0.5f);
    }
  }
  return out;
}

// Finds the point at a share of the total length. Both vectors must be the same size, with lengths
// never decreasing. For lengths 0, 10, 30, progress 0.5 wants 15, which is a quarter of the way
// from sample 1 to sample 2.
Vector3 PathPoint(const std::vector<Vector3>& samples, const std::vector<float>& lengths, float progress) {
  if (samples.empty()) return {};
  if (samples.size() == 1 || lengths.back() <= 0.0f) return progress <= 0 ? samples.front() : samples.back();
  float want = Clamp01(progress) * lengths.back();
  auto it = std::lower_bound(lengths.begin(), lengths.end(), want);
  // A wanted length of 0 finds index 0, which has no segment before it, so the first segment is
  // used.
  size_t i = size_t(std::max<std::ptrdiff_t>(1, it - lengths.begin()));
  if (i >= samples.size()) return samples.back();
  float seg = lengths[i] - lengths[i - 1];
  // The length is zero only when the first two samples coincide and the wanted length is 0; the
  // check avoids dividing 0 by 0.
  float f = seg > 0 ? (want - lengths[i - 1]) / seg : 0.0f;
  return Vector3::LerpUnclamped(samples[i - 1], samples[i], f);
}

// The sequence is listed before it has any content, so fill it right away. Tweens appended to it
// were listed by their own factories too; the manager skips and drops those marked as nested.
SequencePtr NewSequence(Engine& engine) {
  auto s = std::make_shared<Sequence>();
  TweenManager::Of(engine).Add(s);
  return s;
}

// The engine is reached through the target, so a dead or empty handle returns 0. Its remaining
// tweens need no help: the manager drops them on its next Update when it finds the target gone.
int Kill(ObjectHandle target, bool complete) {
  Object* o = target.Get();
  Engine* engine = nullptr;
  if (auto* c = dynamic_cast<Component*>(o))
    engine = &c->GetEngine();
  else if (auto* g = dynamic_cast<GameObject*>(o))
    engine = &g->GetEngine();
  if (!engine) return 0;
  // GetSubsystem rather than TweenManager::Of, so that a kill does not create a manager just to
  // find it empty.
  auto* m = engine->GetSubsystem<TweenManager>();
  return m ? m->KillTweensOf(target, complete) : 0;
}

void KillAll(Engine& engine, bool complete) {
  if (auto* m = engine.GetSubsystem<TweenManager>()) m->KillAll(complete);
}

}  // namespace engine::tween
