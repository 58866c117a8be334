/*
 * Runs one rating box from its texts to its removal. SetUIText fills and stretches the box and
 * clears the stars, Show pops it in, and Stars records each choice in the rating field. Rate,
 * Later and OptOut all end in Hide, whose shrink animation calls Die on completion. Only Rate also
 * passes the stored rating on to RateManager. The small button component at the end leads back to
 * RateManager::Show.
 */
#include "game/shell/controller/RateBoxUI.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/controller/RateManager.h"

namespace game {

void RateBoxUI::Register(engine::TypeBuilder<RateBoxUI>& t) {
  t.Field("rect", &RateBoxUI::rect)
      .Field("titleText", &RateBoxUI::titleText)
      .Field("messageText", &RateBoxUI::messageText)
      .Field("optOutText", &RateBoxUI::optOutText)
      .Field("laterText", &RateBoxUI::laterText)
      .Field("rateText", &RateBoxUI::rateText)
      .Field("optOutButton", &RateBoxUI::optOutButton)
      .Field("laterButton", &RateBoxUI::laterButton)
      .Field("rateButton", &RateBoxUI::rateButton)
      .Field("stars", &RateBoxUI::stars)
      .Field("emptyStarColor", &RateBoxUI::emptyStarColor)
      .Field("filledStarColor", &RateBoxUI::filledStarColor)
      .Field("emptyStarSprite", &RateBoxUI::emptyStarSprite)
      .Field("filledStarSprite", &RateBoxUI::filledStarSprite)
      .Field("rating", &RateBoxUI::rating);
  t.Method("Stars", &RateBoxUI::Stars)
      .Method("Rate", &RateBoxUI::Rate)
      .Method("Later", &RateBoxUI::Later)
      .Method("OptOut", &RateBoxUI::OptOut)
      .Method("Show", &RateBoxUI::Show)
      .Method("Die", &RateBoxUI::Die);
}

void RateBoxUI::SetUIText(const std::string& title, const std::string& message, const std::string& optOut,
                          const std::string& later, const std::string& rate) {
  if (auto* t = titleText.Get()) t->text = title;
  if (auto* t = messageText.Get()) t->text = message;
  if (auto* t = optOutText.Get()) t->text = optOut;
  if (auto* t = laterText.Get()) t->text = later;
  if (auto* t = rateText.Get()) t->text = rate;
  Stars(0);  // no star is lit before the player taps one
  // An empty text is the signal to hide the button, and a non-empty one shows it again.
  if (auto* b = optOutButton.Get()) b->GetGameObject().SetActive(!optOut.empty());
  if (auto* b = laterButton.Get()) b->GetGameObject().SetActive(!later.empty());
  if (auto* r = rect.Get()) {
    // Anchors at opposite corners with zero offset and size make the box fill its parent, whatever
    // layout the template had.
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->anchoredPosition = {0, 0};
    r->sizeDelta = {0, 0};
    r->SetLocalScale({1, 1, 1});
  }
}

void RateBoxUI::Stars(int r) {
  rating = r;
  // A rating of 0 keeps the rate button disabled, so the player must pick a star first.
  if (auto* b = rateButton.Get()) b->interactable = r >= 1;
  for (size_t i = 0; i < stars.size(); ++i) {
    auto* s = stars[i].Get();
    if (!s) continue;
    // Star indexes start at 0, so r = 3 fills stars 0, 1 and 2 and leaves 3 and 4 empty.
    const bool filled = static_cast<int>(i) < r;
    s->color = filled ? filledStarColor : emptyStarColor;
    if (const std::string& sprite = filled ? filledStarSprite : emptyStarSprite; !sprite.empty()) s->sprite = sprite;
  }
}

void RateBoxUI::Rate() {
  // Hide only starts the shrink, so this object and its rating are still there for the next call.
  Hide();
  RateManager::Rate(rating);
}

void RateBoxUI::Later() { Hide(); }
void RateBoxUI::OptOut() { Hide(); }

void RateBoxUI::Show() {
  engine::GameObject* box = GetGameObject().FindChild("Box");
  engine::Transform& t = box ? box->GetTransform() : GetTransform();
  // Starts flat in x and y so that the tween has something to grow from. Without a child named
  // "Box" the whole object is scaled instead.
  t.SetLocalScale({0, 0, 1});
  engine::tween::Scale(t, 1.0f, kShowSeconds)->SetEase(engine::Ease::OutBack);
}

void RateBoxUI::Hide() {
  engine::GameObject* box = GetGameObject().FindChild("Box");
  engine::Transform& t = box ? box->GetTransform() : GetTransform();
  // The box can be destroyed by other means before the shrink ends; the handle then yields null
  // and Die is not called twice.
  engine::Handle<RateBoxUI> self(this);
  engine::tween::Scale(t, 0.0f, kHideSeconds)->SetEase(engine::Ease::InBack)->OnComplete([self] {
    if (RateBoxUI* b = self.Get()) b->Die();
  });
}

void RateBoxUI::Die() { GetEngine().Destroy(&GetGameObject()); }

void RateBtnUI::Register(engine::TypeBuilder<RateBtnUI>&) {}

void RateBtnUI::Start() {
  // The listener captures nothing and goes through the static call, so a click without a live
  // manager does nothing.
  if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener([] { RateManager::Show(); });
}

}  // namespace game
