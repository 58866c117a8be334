#pragma once
// The easing curves: maps linear progress t in [0, 1] to eased progress (0 -> 0, 1 -> 1; the
// back and elastic curves overshoot in between).

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// `overshoot` is the back curves' amount (1.70158 is the classic value).
float EaseValue(Ease ease, float t, float overshoot = 1.70158f);

}  // namespace engine
