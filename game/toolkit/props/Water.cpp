#include "game/toolkit/props/Water.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/toolkit/props/PropsSupport.h"

namespace game {

void Water::OnCollisionEnter(const engine::Collision2D& collision) {
  if (waterType != WaterType::water || isCollion) return;
  Water* other = OnColliderOrBody<Water>(*collision.otherCollider);
  if (!other || other->waterType != WaterType::rock || other->isCollion) return;
  Kill(*other);
}

void Water::Kill(Water& lava) {
  isCollion = true;
  // The lava is used up too: a second water drop touching it in the same step finds nothing.
  lava.isCollion = true;
  GetGameObject().SetActive(false);
  lava.GetGameObject().SetActive(false);
  waterCollisionOther.Invoke();
}

void Water::Register(engine::TypeBuilder<Water>& t) {
  t.Field("waterType", &Water::waterType)
      .Field("isCollion", &Water::isCollion)
      .Field("waterCollisionOther", &Water::waterCollisionOther);
  t.Method("SetWaterType", &Water::SetWaterType);
}

}  // namespace game
