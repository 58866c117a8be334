/*
 * Remembers the last requested state and passes only changes on to an animator that Awake looks up
 * once, first on the object itself and then among its children.
 */
#include "game/toolkit/props/AnimatorSet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/SpriteAnimator.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

void AnimatorSet::Awake() {
  engine::SpriteAnimator* a = GetGameObject().GetComponent<engine::SpriteAnimator>();
  if (!a) a = GetGameObject().GetComponentInChildren<engine::SpriteAnimator>(true);
  _animator = a;
  // Starts from the animator's own value; otherwise _index would stay 0 and a first Idle() would
  // be dropped even if the animator stood at another state.
  if (a) _index = a->GetInteger(a->parameter);
}

void AnimatorSet::Set(int index) {
  if (index == _index) return;
  _index = index;
  if (engine::SpriteAnimator* a = _animator.Get()) a->SetInteger(a->parameter, index);
}

void AnimatorSet::Register(engine::TypeBuilder<AnimatorSet>& t) {
  t.Method("Idle", &AnimatorSet::Idle)
      .Method("WalkLeft", &AnimatorSet::WalkLeft)
      .Method("WalkRight", &AnimatorSet::WalkRight)
      .Method("Die", &AnimatorSet::Die)
      .Method("Set", &AnimatorSet::Set);
}

}  // namespace game
