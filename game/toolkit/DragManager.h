#pragma once
// A distance puzzle between two UI elements: a test (LessThan: brought together while
// `disappear` is shown; GreaterThan: pulled apart) marks the pair as changed, and a following
// ConvertAction (once per component: flips every object of `goList`) or ToBig (any number of
// times: hides `disappear` and grows `appear` by `multiple`) consumes the mark. Scene events
// call a test and then its consumer.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class DragManager : public engine::Component {
 public:
  engine::Handle<engine::GameObject> disappear;
  engine::Handle<engine::GameObject> appear;
  std::vector<engine::Handle<engine::GameObject>> goList;
  float maxDistance = 0.0f;  // world units
  float multiple = 1.0f;
  bool change = false;
  bool flag = true;

  // Between the 2D world positions of the two objects; +infinity when one is missing.
  float CheckDistance() const;
  void LessThan();
  void GreaterThan();
  void ConvertAction();
  void ToBig();

  std::string TypeName() const override { return "DragManager"; }
  static void Register(engine::TypeBuilder<DragManager>& t);

 private:
  bool BothSet() const;
};

}  // namespace game
