#pragma once
// The moving parts of the UI gallery, as a runnable example of the tween API: a spinner, a
// pulsing badge, a shaking bell, a jumping ball, a dot on a Catmull-Rom path, a radial timer
// and a colour swatch, each an endless sequence on the object named in its field. With a
// dialog set it also opens and closes it with the pop transition every `dialogPeriod` seconds
// (first opening after `dialogFirstOpen`).

#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/PopTransition.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"

namespace engine {

class TweenShowcase : public Component {
 public:
  Handle<RectTransform> spinner;
  Handle<RectTransform> pulse;
  Handle<RectTransform> shaker;
  Handle<RectTransform> jumper;
  Handle<RectTransform> pathFollower;
  Handle<Image> timer;
  Handle<Graphic> swatch;
  Handle<PopTransition> dialog;
  float dialogFirstOpen = -1.0f;  // < 0: the dialog opens only from its button
  float dialogPeriod = 6.0f;

  static void Register(TypeBuilder<TweenShowcase>& t);
  std::string TypeName() const override { return "TweenShowcase"; }

 private:
  void Start() override;
};

// Registers PopTransition and TweenShowcase (after RegisterUiComponents).
void RegisterTweenComponents();

}  // namespace engine
