/*
 * Animates a dialog in and out with two tweens, a fade on the backdrop and a scale on the box.
 * Both directions first kill what is still running, then look up their targets by path again and
 * link the new tweens to the panel. A missing target drops only its own tween.
 */
#include "ui/PanelPop.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "ui/UIPanel.h"

namespace ui {

namespace {

constexpr float kBackdropAlpha = 0.8f;
constexpr float kFadeSeconds = 0.3f;
constexpr float kScaleSeconds = 0.4f;

engine::Image* Backdrop(UIPanel& panel, const std::string& path) {
  engine::GameObject* go = panel.GetGameObject().FindChild(path);
  return go ? go->GetComponent<engine::Image>() : nullptr;
}

engine::Transform* Box(UIPanel& panel, const std::string& path) {
  engine::GameObject* go = panel.GetGameObject().FindChild(path);
  return go ? &go->GetTransform() : nullptr;
}

}  // namespace

void PanelPop::Stop() {
  if (_fade) _fade->Kill();
  if (_scale) _scale->Kill();
  _fade.reset();
  _scale.reset();
}

void PanelPop::Open(UIPanel& panel) {
  Stop();
  const engine::ObjectHandle link(&panel);
  if (engine::Image* black = Backdrop(panel, backdropPath)) {
    black->color = engine::Color(0, 0, 0, 0);
    _fade = engine::tween::Fade(*black, kBackdropAlpha, kFadeSeconds)->SetLink(link);
  }
  if (engine::Transform* box = Box(panel, boxPath)) {
    box->SetLocalScale({0, 0, 1});
    _scale = engine::tween::Scale(*box, engine::Vector3{1, 1, 1}, kScaleSeconds)
                 ->SetEase(engine::Ease::OutBack)
                 ->SetLink(link);
  }
}

void PanelPop::Close(UIPanel& panel, std::function<void()> closed) {
  Stop();
  const engine::ObjectHandle link(&panel);
  // Unlike opening, closing sets no start values, so interrupting a half-finished opening
  // continues from the current alpha and scale.
  if (engine::Image* black = Backdrop(panel, backdropPath))
    _fade = engine::tween::Fade(*black, 0.0f, kFadeSeconds)->SetLink(link);
  engine::Transform* box = Box(panel, boxPath);
  // The scale tween carries the completion; without a box the callback runs here, before this
  // method returns.
  if (!box) {
    if (closed) closed();
    return;
  }
  // The scale outlasts the fade by 0.1 s (0.4 against 0.3), so `closed` runs after both.
  _scale = engine::tween::Scale(*box, engine::Vector3{0, 0, 1}, kScaleSeconds)
               ->SetEase(engine::Ease::InBack)
               ->SetLink(link)
               ->OnComplete(std::move(closed));
}

}  // namespace ui
