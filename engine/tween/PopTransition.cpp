/*
 * Opens and closes a dialog with two tweens running side by side, one on the backdrop's alpha and
 * one on the box's scale. Show and Hide both drop the running pair before starting their own, and
 * the end of the scale tween, not of the fade, triggers the events.
 */
#include "engine/tween/PopTransition.h"

#include "engine/core/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"

namespace engine {

void PopTransition::Register(TypeBuilder<PopTransition>& t) {
  t.Field("backdrop", &PopTransition::backdrop)
      .Field("box", &PopTransition::box)
      .Field("backdropAlpha", &PopTransition::backdropAlpha)
      .Field("fadeDuration", &PopTransition::fadeDuration)
      .Field("scaleDuration", &PopTransition::scaleDuration)
      .Field("onShown", &PopTransition::onShown)
      .Field("onHidden", &PopTransition::onHidden);
  t.Method("Show", &PopTransition::Show).Method("Hide", &PopTransition::Hide);
}

void PopTransition::Awake() {
  // Handles that are already set win over the child lookup. One that stays null is skipped by Show
  // and Hide.
  if (backdrop.IsNull())
    if (GameObject* b = GetGameObject().FindChild("Black"))
      backdrop = Handle<Image>(b->GetComponent<Image>());
  if (box.IsNull())
    if (GameObject* b = GetGameObject().FindChild("Back")) box = Handle<RectTransform>(b->GetRectTransform());
}

void PopTransition::KillRunning() {
  if (_fade) _fade->Kill();
  if (_scale) _scale->Kill();
  _fade.reset();
  _scale.reset();
}

void PopTransition::Show() {
  // Comes first so that an earlier pair cannot go on driving the same alpha and scale.
  KillRunning();
  _showing = true;
  GetGameObject().SetActive(true);
  if (Image* b = backdrop.Get()) {
    b->color = Color(0, 0, 0, 0);
    _fade = tween::Fade(*b, backdropAlpha, fadeDuration)->SetLink(ObjectHandle(this));
  }
  if (RectTransform* r = box.Get()) {
    r->SetLocalScale({0, 0, 1});
    // The callback captures a handle, not this, so it does nothing if the component is gone by
    // then.
    Handle<PopTransition> self(this);
    _scale = tween::Scale(*r, Vector3{1, 1, 1}, scaleDuration)
                 ->SetEase(Ease::OutBack)
                 ->SetLink(ObjectHandle(this))
                 ->OnComplete([self] {
                   if (PopTransition* p = self.Get()) p->onShown.Invoke();
                 });
  }
}

void PopTransition::Hide() {
  KillRunning();
  _showing = false;
  Handle<PopTransition> self(this);
  auto finish = [self] {
    if (PopTransition* p = self.Get()) {
      // Deactivating before the event means an onHidden handler that calls Show is not undone
      // afterwards.
      p->GetGameObject().SetActive(false);
      p->onHidden.Invoke();
    }
  };
  if (Image* b = backdrop.Get()) _fade = tween::Fade(*b, 0.0f, fadeDuration)->SetLink(ObjectHandle(this));
  if (RectTransform* r = box.Get()) {
    _scale = tween::Scale(*r, Vector3{0, 0, 1}, scaleDuration)
                 ->SetEase(Ease::InBack)
                 ->SetLink(ObjectHandle(this))
                 ->OnComplete(finish);
  } else {
    // Without a box there is no scale to wait for, so this happens within the call.
    finish();
  }
}

}  // namespace engine
