/*
 * Numbers a playfield's hint markers, hides them at creation and reveals them together on request.
 * Awake prepares the labels and clears isShow; Show then acts once per copy, whether it is reached
 * from the key check in Update or through the registered method.
 */
#include "game/shell/PinTips.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
constexpr int kShowKey = 't';  // the window system's key code of T
}

void PinTips::Register(engine::TypeBuilder<PinTips>& t) {
  t.Field("NumTexts", &PinTips::NumTexts).Field("startNum", &PinTips::startNum).Field("isShow", &PinTips::isShow);
  t.Method("Show", &PinTips::Show);
}

void PinTips::Awake() {
  // A copy made from an already numbered playfield would carry its count over: numbering
  // always starts from 1 on every copy.
  startNum = 0;
  for (size_t i = 0; i < NumTexts.size(); ++i) {
    engine::GameObject* marker = NumTexts[i].Get();
    if (!marker) {
      engine::Log::Warning("PinTips on \"" + GetGameObject().Path() + "\": NumTexts[" + std::to_string(i) +
                           "] is not set");
      continue;
    }
    // Counts markers rather than slots: with a marker, an unset slot and a marker, the labels read
    // 1 and 2.
    startNum += 1;
    if (marker->GetTransform().ChildCount() > 0) {
      engine::GameObject& label = marker->GetTransform().GetChild(0)->GetGameObject();
      if (auto* text = label.GetComponent<engine::Text>()) {
        text->text = std::to_string(startNum);
        text->raycastTarget = false;
      }
    }
    marker->SetActive(false);
  }
  // isShow is a registered field, so a copy may start with it true; Show would then return early
  // and leave the markers just hidden out of sight.
  isShow = false;
}

void PinTips::Update() {
  for (const engine::InputEvent& e : GetEngine().FrameInput())
    if (e.type == engine::InputEventType::KeyDown && e.keyCode == kShowKey && !e.repeat) {
      Show();
      return;
    }
}

void PinTips::Show() {
  if (isShow) return;
  isShow = true;
  for (const auto& marker : NumTexts)
    if (engine::GameObject* m = marker.Get()) m->SetActive(true);
}

}  // namespace game
