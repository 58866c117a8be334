/*
 * Rotates the object each update and raises onTurn per 360 degrees travelled in either direction.
 */
#include "engine/scene/Spinner.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void Spinner::Register(TypeBuilder<Spinner>& t) {
  t.Field("speed", &Spinner::speed).Field("onTurn", &Spinner::onTurn);
  t.Method("Reverse", &Spinner::Reverse).Method("SetSpeed", &Spinner::SetSpeed);
}

void Spinner::Update() {
  const float step = speed * static_cast<float>(GetTime().DeltaTime());
  GetTransform().Rotate(step);
  _turned += std::fabs(step);
  // One long frame may finish several turns: 800 degrees raises twice and keeps 80.
  while (_turned >= 360.0f) {
    _turned -= 360.0f;
    onTurn.Invoke(++_turns);
  }
}

}  // namespace engine
