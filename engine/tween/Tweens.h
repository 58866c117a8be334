#pragma once
// The tween factories. Each creates a running tween on its target (it starts on the next
// tweens phase), tied to the target's handle, and returns it for chaining:
//
//   tween::AnchorPosY(rect, 300, 0.5f)->SetEase(Ease::OutBack)->SetDelay(0.2f);
//   tween::Fade(backdrop, 0.8f, 0.3f);
//   tween::PunchScale(icon, {0.2f, 0.2f, 0}, 0.4f);
//
// Default ease: OutQuad (Linear for punch and shake). Positions are world (Move), local
// (LocalMove) or the RectTransform's anchored position (AnchorPos); rotation is about z in
// degrees; fades set only the alpha of a graphic's colour or a CanvasGroup.

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Transform;

enum class PathType { Linear, CatmullRom };

namespace tween {

// A value of your own, read through `get` and written through `set`, tied to `target`.
TweenPtr To(Engine& engine, ObjectHandle target, std::function<float()> get,
            std::function<void(const float&)> set, float end, float duration);
TweenPtr To(Engine& engine, ObjectHandle target, std::function<Vector3()> get,
            std::function<void(const Vector3&)> set, Vector3 end, float duration);

TweenPtr Move(Transform& t, Vector3 to, float duration);
TweenPtr MoveX(Transform& t, float to, float duration);
TweenPtr MoveY(Transform& t, float to, float duration);
TweenPtr LocalMove(Transform& t, Vector3 to, float duration);
TweenPtr LocalMoveX(Transform& t, float to, float duration);
TweenPtr LocalMoveY(Transform& t, float to, float duration);
TweenPtr AnchorPos(RectTransform& t, Vector2 to, float duration);
TweenPtr AnchorPosX(RectTransform& t, float to, float duration);
TweenPtr AnchorPosY(RectTransform& t, float to, float duration);
TweenPtr Scale(Transform& t, float to, float duration);
TweenPtr Scale(Transform& t, Vector3 to, float duration);
TweenPtr ScaleX(Transform& t, float to, float duration);
TweenPtr ScaleY(Transform& t, float to, float duration);
TweenPtr Rotate(Transform& t, float toDegrees, float duration);
TweenPtr LocalRotate(Transform& t, float toDegrees, float duration);
TweenPtr SizeDelta(RectTransform& t, Vector2 to, float duration);

TweenPtr Fade(Graphic& g, float toAlpha, float duration);
TweenPtr Fade(CanvasGroup& g, float toAlpha, float duration);
TweenPtr ColorTo(Graphic& g, Color to, float duration);
TweenPtr FillAmount(Image& image, float to, float duration);

// Punch: out towards `punch` and back, `vibrato` oscillations, overshooting back by
// `elasticity` (0..1) of the punch. Ends where it started.
TweenPtr PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                       float elasticity = 1.0f);
TweenPtr PunchAnchorPos(RectTransform& t, Vector2 punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f);
TweenPtr PunchRotation(Transform& t, float punchDegrees, float duration, int vibrato = 10,
                       float elasticity = 1.0f);
TweenPtr PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
// Shake: `vibrato` random offsets a second within `strength`, each turned up to
// `randomness` degrees from the opposite of the last; fadeOut shrinks them to nothing.
// Uses the shared Random, so a seeded run shakes the same. Ends where it started.
TweenPtr ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                       float randomness = 90.0f, bool fadeOut = true);
TweenPtr ShakeAnchorPos(RectTransform& t, float duration, Vector2 strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);
TweenPtr ShakeRotation(Transform& t, float duration, float strengthDegrees, int vibrato = 10,
                       float randomness = 90.0f, bool fadeOut = true);
TweenPtr ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
// Moves the anchored position to `to` while hopping `numJumps` times `jumpPower` high.
TweenPtr JumpAnchorPos(RectTransform& t, Vector2 to, float jumpPower, int numJumps, float duration);
TweenPtr Jump(Transform& t, Vector3 to, float jumpPower, int numJumps, float duration);
// Through the points from the current position, at constant speed along the path.
// resolution: samples per segment of a Catmull-Rom path.
TweenPtr Path(Transform& t, std::vector<Vector3> points, float duration, PathType type = PathType::Linear,
              int resolution = 10);
TweenPtr LocalPath(Transform& t, std::vector<Vector3> points, float duration,
                   PathType type = PathType::Linear, int resolution = 10);

SequencePtr NewSequence(Engine& engine);

// Kill helpers on the engine's manager.
int Kill(ObjectHandle target, bool complete = false);
void KillAll(Engine& engine, bool complete = false);

// Point on a path at `progress` (0..1) by arc length; the path tweens use it.
Vector3 PathPoint(const std::vector<Vector3>& samples, const std::vector<float>& lengths, float progress);
// Samples a path through `points` (the first is the start): corners for Linear, a
// Catmull-Rom spline sampled `resolution` times per segment otherwise.
std::vector<Vector3> SamplePath(const std::vector<Vector3>& points, PathType type, int resolution);

}  // namespace tween
}  // namespace engine
