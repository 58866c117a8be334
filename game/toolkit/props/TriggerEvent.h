#pragma once
// Raises tagCollisonEvent when its object's collider starts touching a collider whose object
// carries the tag `tagName`. Markers without behaviour for level data: Ball, Char_red.

#include <string>

#include "engine/core/Component.h"
#include "engine/physics/Collision2D.h"
#include "engine/scene/Event.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class TriggerEvent : public engine::Component, public engine::ContactHandler {
 public:
  std::string tagName;
  engine::Event<> tagCollisonEvent;

  void OnCollisionEnter(const engine::Collision2D& collision) override;
  unsigned StaysWanted() const override { return engine::kNoStays; }

  std::string TypeName() const override { return "TriggerEvent"; }
  static void Register(engine::TypeBuilder<TriggerEvent>& t);
};

class Ball : public engine::Component {
 public:
  std::string TypeName() const override { return "Ball"; }
};

class Char_red : public engine::Component {
 public:
  std::string TypeName() const override { return "Char_red"; }
};

}  // namespace game
