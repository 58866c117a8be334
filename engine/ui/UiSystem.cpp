#include "engine/ui/UiSystem.h"

#include <exception>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {
struct UiPassInstalled : Subsystem {};
}  // namespace

void DrawCanvases(Renderer& renderer) {
  Engine& engine = renderer.GetEngine();
  LayoutCanvases(engine);
  static std::unordered_set<std::string> reported;
  for (const UiDrawItem& item : BuildUiDrawList(engine)) {
    try {
      item.graphic->Draw(renderer, item);
    } catch (const std::exception& e) {
      if (reported.insert(item.graphic->GetGameObject().Path()).second)
        Log::Error(std::string("UI draw: ") + e.what());
    }
  }
  renderer.SetClip(std::nullopt);
}

void InstallUi(Engine& engine) {
  EventSystem::Install(engine);
  if (engine.GetSubsystem<UiPassInstalled>()) return;
  engine.AddSubsystem<UiPassInstalled>();
  // Layout every frame before drawing, also when nothing is drawn (headless runs), so rects
  // that game code and raycasts read are the laid-out ones.
  engine.AddHook(
      FramePhase::Render, [](Engine& e) { LayoutCanvases(e); }, -10);
  if (Renderer* r = engine.GetSubsystem<Renderer>()) r->AddPass(100, DrawCanvases);
}

}  // namespace engine
