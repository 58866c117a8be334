#pragma once
// The standard opening and closing of a dialog: a full-screen backdrop image ("Black") and a
// box ("Back") under the object this component is on.
//   Show: activates the object; the backdrop starts as transparent black and fades to alpha
//         0.8 over 0.3 s; the box scales from 0 to 1 over 0.4 s, out-back.
//   Hide: the backdrop fades to 0 over 0.3 s; the box scales to 0 over 0.4 s, in-back; when
//         that scale completes the object is deactivated and onHidden runs.
// Calling Show during a hide (or the reverse) takes over from where the animation is.

#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/scene/Event.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace engine {

class PopTransition : public Component {
 public:
  Handle<Image> backdrop;     // default: the child "Black"
  Handle<RectTransform> box;  // default: the child "Back"
  float backdropAlpha = 0.8f;
  float fadeDuration = 0.3f;
  float scaleDuration = 0.4f;
  Event<> onShown;
  Event<> onHidden;

  void Show();
  void Hide();
  bool IsShowing() const { return _showing; }

  static void Register(TypeBuilder<PopTransition>& t);
  std::string TypeName() const override { return "PopTransition"; }

 private:
  void Awake() override;
  void KillRunning();

  TweenPtr _fade;
  TweenPtr _scale;
  bool _showing = false;
};

}  // namespace engine
