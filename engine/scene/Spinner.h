#pragma once
// Turns its object at a steady speed: the smallest useful component for scenes and demos.

#include "engine/core/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

class Spinner : public Component {
 public:
  float speed = 90.0f;  // degrees per second of scaled time, counter-clockwise
  // Raised with the number of whole turns made so far, each time one completes.
  Event<int> onTurn;

  void Reverse() { speed = -speed; }
  void SetSpeed(float degreesPerSecond) { speed = degreesPerSecond; }
  int Turns() const { return _turns; }

  static void Register(TypeBuilder<Spinner>& t);

 private:
  void Update() override;
  float _turned = 0.0f;
  int _turns = 0;
};

}  // namespace engine
