#pragma once
// A 1080 x 1920 window showing the canvas one to one (window (540, 960) is canvas (0, 0)), with
// the UI event system and the gesture library listening, vibration on with a haptics device
// that records what it played, and a memory-only preference store.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/core/TestDriver.h"
#include "engine/input/DeviceSensors.h"
#include "engine/input/GestureSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/shell/services/VibratorManager.h"
#include "game/toolkit/DeviceClock.h"

namespace game::testing {

class RecordingHaptics : public engine::Haptics {
 public:
  explicit RecordingHaptics(std::vector<engine::HapticKind>& played) : _played(played) {}
  bool Available() const override { return true; }
  void Play(engine::HapticKind kind) override { _played.push_back(kind); }

 private:
  std::vector<engine::HapticKind>& _played;
};

class ToolkitFixture : public ::testing::Test {
 protected:
  ToolkitFixture() : prefs("") {
    engine::Prefs::SetShared(&prefs);
    VibratorManager::OnSwitch.clear();
    VibratorManager::ForgetSwitch();  // the store of this test decides
    engine::InstallUi(d.engine);
    engine::GestureSystem::Of(d.engine);
    engine::DeviceSensors::Of(d.engine).SetHaptics(std::make_unique<RecordingHaptics>(played));
    canvas = d.engine.CreateGameObject("Canvas", nullptr, engine::TransformKind::Rect);
    canvas->AddComponent<engine::Canvas>();
  }
  ~ToolkitFixture() override {
    DeviceClock::Reset();
    engine::Prefs::SetShared(nullptr);
  }

  // An image of `size` centred at `centre` (canvas units from the canvas centre).
  engine::GameObject* Element(const std::string& name, engine::Vector2 centre, engine::Vector2 size = {200, 200},
                              engine::GameObject* parent = nullptr) {
    auto* go = d.engine.CreateGameObject(name, parent ? parent : canvas, engine::TransformKind::Rect);
    go->GetRectTransform()->anchoredPosition = centre;
    go->GetRectTransform()->sizeDelta = size;
    go->AddComponent<engine::Image>();
    return go;
  }
  static engine::Vector2 Window(engine::Vector2 canvasPoint) { return {540 + canvasPoint.x, 960 - canvasPoint.y}; }
  static engine::Vector2 Anchored(engine::GameObject* go) { return go->GetRectTransform()->anchoredPosition; }

  // Presses at `from` (canvas units), moves by `step` once per frame `moves` times, then holds
  // still for `holdFrames` frames and lifts.
  void DragBy(engine::Vector2 from, engine::Vector2 step, int moves, int holdFrames = 0, int finger = 0) {
    engine::Vector2 at = Window(from);
    d.PointerDown(at, finger);
    d.StepFrame();
    for (int i = 0; i < moves; ++i) {
      at = at + engine::Vector2{step.x, -step.y};
      d.PointerMove(at, finger);
      d.StepFrame();
    }
    d.StepFrames(holdFrames);
    d.PointerUp(at, finger);
    d.StepFrame();
  }

  engine::Prefs prefs;
  engine::TestDriver d;
  engine::GameObject* canvas = nullptr;
  std::vector<engine::HapticKind> played;
};

}  // namespace game::testing
