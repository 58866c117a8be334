/*
 * Collects small, mostly independent components and helpers. Closing the merge panel moves the
 * game to the next level, the version label refills itself whenever it is enabled, and a key press
 * saves numbered screenshots. AttachTimer schedules a completion timer and, on request, a second
 * one for progress, both bound to the same owner and clock. The static helpers for gestures and
 * scene loading do nothing when no engine is running.
 */
#include "game/shell/controller/SmallComponents.h"

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/files/DataFolder.h"
#include "engine/input/GestureSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/render/Renderer.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/UiText.h"
#include "game/shell/controller/OrgUIManager.h"
#include "platform/device/DeviceInfo.h"

namespace game {

void MergePanel::Register(engine::TypeBuilder<MergePanel>&) {}

void MergePanel::OnDisable() {
  // Also called while the object is being destroyed (scene teardown): no level flow then.
  if (GetGameObject().IsDestroyPending()) return;
  if (OrgUIManager* c = OrgUIManager::instance.Get()) c->EnterNextLevel();
}

void ADTimeLimitBtn::Register(engine::TypeBuilder<ADTimeLimitBtn>& t) {
  t.Field("timeDuration", &ADTimeLimitBtn::timeDuration).Field("fillImage", &ADTimeLimitBtn::fillImage);
  t.Method("OnClick", &ADTimeLimitBtn::OnClick);
}

// The returned id is that of the completion timer; the progress timer's id stays internal. Either
// callback may be empty.
engine::TimerId TimerExtensions::AttachTimer(engine::Component& owner, float duration,
                                             std::function<void()> onComplete, std::function<void(float)> onUpdate,
                                             bool isLooped, bool useRealTime) {
  engine::Engine* e = &owner.GetEngine();
  const engine::TimeKind clock = useRealTime ? engine::TimeKind::Realtime : engine::TimeKind::Scaled;
  const engine::ObjectHandle handle(&owner);
  // Reads the clock the timers run on, so progress and completion agree when the time scale
  // changes.
  auto now = [e, useRealTime] { return useRealTime ? e->GetTime().RealtimeSinceStartup() : e->GetTime().ScaledTime(); };
  // Stays an empty id when there is no onUpdate, which the completion callback tests before
  // cancelling.
  auto progress = std::make_shared<engine::TimerId>();
  if (onUpdate) {
    // Per-frame progress rides on a looping timer with the same owner, so it dies with it too;
    // a one-shot timer stops it when it fires.
    const double start = now();
    *progress = e->Timers().Schedule(
        1e-6,
        [now, start, duration, isLooped, onUpdate] {
          // With a duration of 2 and 4.5 seconds passed, a looped timer reports 0.5, while a
          // one-shot is capped at 2.
          double elapsed = now() - start;
          if (isLooped && duration > 0)
            elapsed = std::fmod(elapsed, double(duration));
          else if (elapsed > duration)
            elapsed = duration;
          onUpdate(static_cast<float>(elapsed));
        },
        {true, clock, handle});
  }
  return e->Timers().Schedule(
      duration,
      [e, progress, isLooped, onComplete] {
        // Cancelled before onComplete runs, so no progress report follows the completion. A looped
        // timer keeps its progress running into the next round.
        if (!isLooped && *progress) e->Timers().Cancel(*progress);
        if (onComplete) onComplete();
      },
      {isLooped, clock, handle});
}

void UICompatibility::SetCompatibility(bool on) {
  if (engine::Engine* engine = engine::Engine::Current()) engine::GestureSystem::Of(*engine).settings.reportOverUI = on;
}

void LoadExamples::LoadExample(const std::string& name) {
  if (engine::Engine* engine = engine::Engine::Current()) engine->LoadScene(name);
}

void VersionLabel::Register(engine::TypeBuilder<VersionLabel>&) {}

void VersionLabel::OnEnable() {
  if (auto* label = GetGameObject().GetComponent<engine::Text>())
    label->text = UiText("Settings.Version", {platform::DeviceInfo::AppVersion()});
}

void Test::Register(engine::TypeBuilder<Test>& t) { t.Field("productName", &Test::productName); }

void Test::Update() {
  engine::Engine& engine = GetEngine();
  if (!engine::Keyboard::Of(engine).WasPressed(SDLK_p)) return;
  // A time scale of 0 stops scaled time, including timers from AttachTimer that were made without
  // useRealTime.
  engine.GetTime().SetTimeScale(0.0f);
  auto* renderer = engine.GetSubsystem<engine::Renderer>();
  const engine::DataFolder* data = engine::DataFolder::Shared();
  if (!renderer || !data) {
    engine::Log::Warning("Screenshot key: no renderer or data folder");
    return;
  }
  const engine::Vector2 size = renderer->OutputSize();
  const std::string sizeText = std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
  // Each output size has its own folder, so the numbering below counts separately per resolution.
  const std::filesystem::path folder = data->Path() / (productName + " " + sizeText);
  std::error_code ec;
  // The error code keeps file system failures from throwing. If the folder cannot be opened, the
  // loop below sees no entries and the count stays 0.
  std::filesystem::create_directories(folder, ec);
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".png") ++count;
  // With three PNG files already in the folder, a 1920x1080 shot is named "1920x1080_4.png".
  const std::string name = sizeText + "_" + std::to_string(count + 1) + ".png";
  if (!renderer->SaveScreenshot(folder / name)) return;
  engine::Log::Info("***截图成功:" + name + "  |***存放路径" + folder.string() + "  |***该尺寸数量" +
                    std::to_string(count + 1));
}

}  // namespace game
