/*
 * Shows an icon and a text that pop in, drift and fade, using one object again and again. Show
 * first kills tweens left on the icon, the text and the transform, then resets their look and
 * starts new ones, while Update moves the label by the speed Show stored. The end of the fade
 * deactivates the object, which makes it available for the next Show.
 */
#include "reward/currency/collect/CurrencyRisingTween.h"

#include "engine/core/Transform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"

namespace reward {

namespace {
constexpr float kPopSeconds = 0.4f;
constexpr float kFadeSeconds = 3.0f;
}  // namespace

void CurrencyRisingTween::Register(engine::TypeBuilder<CurrencyRisingTween>& t) {
  t.Field("iconImg", &CurrencyRisingTween::iconImg).Field("valueText", &CurrencyRisingTween::valueText);
}

void CurrencyRisingTween::Show(const std::string& iconSprite, float speed, engine::Vector2 anchoredPosition,
                               const std::string& text, engine::Color color) {
  engine::Image* icon = iconImg.Get();
  engine::Text* value = valueText.Get();
  if (icon) {
    engine::tween::Kill(engine::ObjectHandle(icon));
    icon->sprite = iconSprite;
    icon->color = engine::Color::White();
  }
  _speed = speed;
  if (engine::RectTransform* rect = GetGameObject().GetRectTransform()) rect->anchoredPosition = anchoredPosition;
  if (value) {
    engine::tween::Kill(engine::ObjectHandle(value));
    value->text = text;
    value->color = color;
  }
  engine::tween::Kill(engine::ObjectHandle(&GetTransform()));
  // Set before activation, so the label does not appear at full size before the pop starts.
  GetTransform().SetLocalScale({0, 0, 1});
  GetGameObject().SetActive(true);
  engine::tween::Scale(GetTransform(), 1.0f, kPopSeconds)->SetEase(engine::Ease::OutBack);
  engine::Handle<CurrencyRisingTween> self(this);
  engine::TweenPtr last;
  if (icon) last = engine::tween::Fade(*icon, 0.0f, kFadeSeconds);
  // Both fades last equally long, so hiding hangs on just one: the text's if there is a text,
  // otherwise the icon's. With neither, the label is hidden at once.
  if (value) last = engine::tween::Fade(*value, 0.0f, kFadeSeconds);
  auto hide = [self] {
    if (CurrencyRisingTween* label = self.Get()) label->GetGameObject().SetActive(false);
  };
  if (last)
    last->OnComplete(hide);
  else
    hide();
}

void CurrencyRisingTween::Update() {
  if (engine::RectTransform* rect = GetGameObject().GetRectTransform())
    rect->anchoredPosition.y += _speed * GetTime().DeltaTime();
}

}  // namespace reward
