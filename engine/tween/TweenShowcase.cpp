/*
 * Starts an endless animation for each handle that resolves and leaves the stepping to the
 * engine's TweenManager. An empty handle just skips its animation, so a scene may fill in only
 * some of the fields. Everything is linked to this component, so destroying it ends the animations
 * even while their targets live on.
 */
#include "engine/tween/TweenShowcase.h"

#include "engine/core/Engine.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void TweenShowcase::Register(TypeBuilder<TweenShowcase>& t) {
  t.Field("spinner", &TweenShowcase::spinner)
      .Field("pulse", &TweenShowcase::pulse)
      .Field("shaker", &TweenShowcase::shaker)
      .Field("jumper", &TweenShowcase::jumper)
      .Field("pathFollower", &TweenShowcase::pathFollower)
      .Field("timer", &TweenShowcase::timer)
      .Field("swatch", &TweenShowcase::swatch)
      .Field("dialog", &TweenShowcase::dialog)
      .Field("dialogFirstOpen", &TweenShowcase::dialogFirstOpen)
      .Field("dialogPeriod", &TweenShowcase::dialogPeriod);
}

void TweenShowcase::Start() {
  Engine& e = GetEngine();
  ObjectHandle self(this);
  // The end is relative to the current angle, so one loop is exactly one turn, and with the linear
  // ease the jump back at each restart does not show.
  if (RectTransform* r = spinner.Get())
    tween::LocalRotate(*r, -360.0f, 2.0f)->SetRelative()->SetEase(Ease::Linear)->SetLoops(-1)->SetLink(self);
  if (RectTransform* r = pulse.Get()) {
    auto s = tween::NewSequence(e);
    s->Append(tween::PunchScale(*r, {0.25f, 0.25f, 0}, 0.5f, 6, 0.6f))->AppendInterval(1.0f);
    s->SetLoops(-1)->SetLink(self);
  }
  if (RectTransform* r = shaker.Get()) {
    auto s = tween::NewSequence(e);
    s->AppendInterval(0.8f)->Append(tween::ShakeRotation(*r, 0.6f, 25.0f, 14))->AppendInterval(0.6f);
    s->SetLoops(-1)->SetLink(self);
  }
  if (RectTransform* r = jumper.Get()) {
    // Copied before any motion starts, so the second jump returns to this exact point and each 2 s
    // loop begins where the last one ended.
    Vector2 home = r->anchoredPosition;
    auto s = tween::NewSequence(e);
    s->Append(tween::JumpAnchorPos(*r, home + Vector2{220, 0}, 40.0f, 2, 1.0f))
        ->Append(tween::JumpAnchorPos(*r, home, 40.0f, 2, 1.0f));
    s->SetLoops(-1)->SetLink(self);
  }
  if (RectTransform* r = pathFollower.Get()) {
    Vector3 p = r->LocalPosition();
    std::vector<Vector3> pts{p + Vector3{120, 80}, p + Vector3{240, 0}, p + Vector3{360, 80},
                             p + Vector3{240, 0}, p};
    tween::LocalPath(*r, pts, 3.0f, PathType::CatmullRom, 12)
        ->SetEase(Ease::InOutSine)
        ->SetLoops(-1)
        ->SetLink(self);
  }
  if (Image* im = timer.Get()) {
    // The tween reads its start value when it starts, not here, so this zero is the low end that
    // the yoyo swings back to.
    im->fillAmount = 0.0f;
    tween::FillAmount(*im, 1.0f, 2.5f)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo)->SetLink(self);
  }
  if (Graphic* g = swatch.Get())
    tween::ColorTo(*g, Color::FromRgba8(255, 120, 90), 1.5f)
        ->SetEase(Ease::InOutSine)
        ->SetLoops(-1, LoopType::Yoyo)
        ->SetLink(self);
  if (dialog.Get() && dialogFirstOpen >= 0) {
    // The sequence is linked to this component, not to the dialog, which may die first; the
    // callbacks therefore hold a handle and resolve it on each call.
    Handle<PopTransition> d = dialog;
    auto s = tween::NewSequence(e);
    s->AppendInterval(dialogFirstOpen)
        ->AppendCallback([d] {
          if (auto* p = d.Get()) p->Show();
        })
        ->AppendInterval(dialogPeriod * 0.5f)
        ->AppendCallback([d] {
          if (auto* p = d.Get()) p->Hide();
        })
        ->AppendInterval(dialogPeriod * 0.5f);
    s->SetLoops(-1)->SetLink(self);
  }
}

void RegisterTweenComponents() {
  RegisterUiComponents();
  RegisterType<PopTransition>("PopTransition");
  RegisterType<TweenShowcase>("TweenShowcase");
}

}  // namespace engine
