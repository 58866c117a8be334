/*
 * Takes over the named object's world position once, without following it afterwards; an empty or
 * unknown name is reported and leaves this object where it stands.
 */
#include "game/toolkit/props/ChangePos.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/toolkit/props/PropsSupport.h"

namespace game {

void ChangePos::Start() {
  engine::GameObject* target = pos.empty() ? nullptr : GetEngine().FindByName(pos, true);
  if (!target) {
    ReportSetupOnce(*this, _reported, "no scene object named \"" + pos + "\"");
    return;
  }
  GetTransform().SetPosition(target->GetTransform().Position());
}

void ChangePos::Register(engine::TypeBuilder<ChangePos>& t) {
  t.Field("pos", &ChangePos::pos);
}

}  // namespace game
