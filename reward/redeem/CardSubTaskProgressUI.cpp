/*
 * Shows one task as a row of description, progress text and fill bar, skipping widgets that are
 * not bound.
 */
#include "reward/redeem/CardSubTaskProgressUI.h"

#include <algorithm>

#include "engine/scene/TypeBuilder.h"
#include "reward/redeem/PanelWidgets.h"

namespace reward {

void CardSubTaskProgressUI::Register(engine::TypeBuilder<CardSubTaskProgressUI>& t) {
  t.Field("desText", &CardSubTaskProgressUI::desText)
      .Field("progressPercentText", &CardSubTaskProgressUI::progressPercentText)
      .Field("progressFill", &CardSubTaskProgressUI::progressFill);
}

CardSubTaskProgressUI& CardSubTaskProgressUI::Init(const RdmTask& task) {
  // The row keeps its own copy, so later changes to the caller's task appear only after another
  // Init.
  _rdmTask = task;
  return UpdateInfo();
}

CardSubTaskProgressUI& CardSubTaskProgressUI::UpdateInfo() {
  SetText(desText.Get(), _rdmTask.Description());
  SetText(progressPercentText.Get(), _rdmTask.ProgressDesText());
  // Progress past the target is capped: 1.25 fills the bar to 1.
  if (engine::Image* fill = progressFill.Get())
    fill->fillAmount = std::clamp(_rdmTask.ProgressPercent(), 0.0f, 1.0f);
  return *this;
}

}  // namespace reward
