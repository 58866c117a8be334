#pragma once
// A rising label (icon and amount) for a reward collected in place: pops in (scale 0 -> 1 in
// 0.4 s, out-back), drifts up by `_speed` units a second, fades out over 3 s and deactivates,
// which returns it to the coin layer's pool.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class CurrencyRisingTween : public engine::Component {
 public:
  engine::Handle<engine::Image> iconImg;
  engine::Handle<engine::Text> valueText;

  void Show(const std::string& iconSprite, float speed, engine::Vector2 anchoredPosition, const std::string& text,
            engine::Color color);
  float Speed() const { return _speed; }

  static void Register(engine::TypeBuilder<CurrencyRisingTween>& t);
  std::string TypeName() const override { return "CurrencyRisingTween"; }

 private:
  void Update() override;

  float _speed = 10.0f;
};

}  // namespace reward
