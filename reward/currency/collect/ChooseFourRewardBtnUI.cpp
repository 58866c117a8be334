/*
 * Drives the two faces of one card and remembers the decision the card stands for. The panel sets
 * the decision and the face, calls Flip to turn the card, and reads the decision back when the
 * card is clicked or paid.
 */
#include "reward/currency/collect/ChooseFourRewardBtnUI.h"

#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "reward/currency/CurrencyCollectManager.h"
#include "reward/currency/CurrencyManager.h"

namespace reward {

void ChooseFourRewardBtnUI::Register(engine::TypeBuilder<ChooseFourRewardBtnUI>& t) {
  t.Field("lockContent", &ChooseFourRewardBtnUI::lockContent)
      .Field("rewardContent", &ChooseFourRewardBtnUI::rewardContent)
      .Field("lockImage", &ChooseFourRewardBtnUI::lockImage)
      .Field("rewardItemImage", &ChooseFourRewardBtnUI::rewardItemImage)
      .Field("rewardValue", &ChooseFourRewardBtnUI::rewardValue)
      .Field("btn", &ChooseFourRewardBtnUI::btn);
}

void ChooseFourRewardBtnUI::SetResult(const RdmNS::CanShowResult& result) {
  _result = result;
  engine::Image* icon = rewardItemImage.Get();
  engine::Text* value = rewardValue.Get();
  // Wipes what the previous deal left on the card; without a currency there is no config to look
  // up.
  if (!result.currency) {
    if (icon) icon->sprite.clear();
    if (value) value->text.clear();
    return;
  }
  if (icon) icon->sprite = CurrencyManager::GetCurrencyConfig(*result.currency).collectSprite;
  if (value) value->text = "$" + CurrencyManager::CovertToDisplayString(result.value);
}

void ChooseFourRewardBtnUI::ShowFace(bool faceUp) {
  _isRewardContent = faceUp;
  if (engine::GameObject* reward = rewardContent.Get()) reward->SetActive(faceUp);
  if (engine::GameObject* lock = lockContent.Get()) lock->SetActive(!faceUp);
}

void ChooseFourRewardBtnUI::SetInteractable(bool interactable) {
  if (engine::Button* b = btn.Get()) b->interactable = interactable;
}

void ChooseFourRewardBtnUI::Flip(std::function<void()> completion) {
  // Toggled before the animation, so IsRewardContent() reports the coming face at once while the
  // visible side changes 0.3 s later. The panel's CollectCard relies on this to turn away a repeat
  // for the same card.
  _isRewardContent = !_isRewardContent;
  engine::Handle<ChooseFourRewardBtnUI> self(this);
  engine::tween::Scale(GetTransform(), engine::Vector3{0, 1, 1}, kFlipHalfSeconds)
      ->OnComplete([self, completion = std::move(completion)]() mutable {
        ChooseFourRewardBtnUI* card = self.Get();
        // If the card is gone by mid-turn, the second half and the completion are dropped;
        // otherwise the completion runs about 0.6 s after the call.
        if (!card) return;
        card->ShowFace(card->_isRewardContent);
        engine::tween::Scale(card->GetTransform(), 1.0f, kFlipHalfSeconds)->OnComplete(std::move(completion));
      });
}

}  // namespace reward
