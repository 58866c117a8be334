#pragma once
// Clips everything below it to its own rect (its screen-aligned bounds when rotated), for
// drawing and for raycasts. Masks nest: the visible part is the intersection.

#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class RectMask : public Component {
 public:
  static void Register(TypeBuilder<RectMask>& t);
  std::string TypeName() const override { return "RectMask"; }
};

}  // namespace engine
