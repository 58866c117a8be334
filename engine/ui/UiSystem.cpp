#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <exception>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {

struct UiPassInstalled : Subsystem {
  // Set by the layout at the start of the Render phase and cleared at its end: the canvas pass
  // drawn in between needs no layout of its own. A draw outside the phase (a screenshot after
  // code changed the UI) lays out first.
  bool laidOut = false;
};

void ReportOnce(const Graphic& graphic, const std::exception& e) {
  static std::unordered_set<std::string> reported;
  if (reported.insert(graphic.GetGameObject().Path()).second) Log::Error(std::string("UI draw: ") + e.what());
}

// Opens a mask group for an ImageMask: its image drawn as the group's shape.
void BeginShape(Renderer& renderer, const UiShapeMask& shape) {
  renderer.BeginMask(ScreenBounds(shape.item.toScreen, shape.item.rect));
  try {
    shape.image->DrawShape(renderer, shape.item);
  } catch (const std::exception& e) {
    ReportOnce(*shape.image, e);
  }
  renderer.MaskShapeDone();
}

// The last item that paints the whole output opaquely (0 when none): what comes before it is
// hidden, so its text is not rasterised nor its sprites loaded (the level under the loading
// screen). Layout still reaches everything.
size_t FirstVisibleItem(const std::vector<UiDrawItem>& items, Vector2 size) {
  for (size_t i = items.size(); i-- > 0;)
    if (const auto* image = dynamic_cast<const Image*>(items[i].graphic);
        image && image->CoversOpaquely(items[i], size))
      return i;
  return 0;
}

}  // namespace

void DrawCanvases(Renderer& renderer) {
  Engine& engine = renderer.GetEngine();
  auto* ui = engine.GetSubsystem<UiPassInstalled>();
  if (!ui || !ui->laidOut) LayoutCanvases(engine);
  std::vector<const UiShapeMask*> open, chain;  // image masks, outermost first
  const std::vector<UiDrawItem> items = BuildUiDrawList(engine);
  for (size_t i = FirstVisibleItem(items, renderer.OutputSize()); i < items.size(); ++i) {
    const UiDrawItem& item = items[i];
    chain.clear();
    for (const UiShapeMask* s = item.shape.get(); s; s = s->outer.get()) chain.push_back(s);
    std::reverse(chain.begin(), chain.end());
    size_t common = 0;
    while (common < open.size() && common < chain.size() && open[common] == chain[common]) ++common;
    for (; open.size() > common; open.pop_back()) renderer.EndMask();
    for (size_t i = common; i < chain.size(); ++i) {
      BeginShape(renderer, *chain[i]);
      open.push_back(chain[i]);
    }
    try {
      item.graphic->Draw(renderer, item);
    } catch (const std::exception& e) {
      ReportOnce(*item.graphic, e);
    }
  }
  for (; !open.empty(); open.pop_back()) renderer.EndMask();
  renderer.SetClip(std::nullopt);
}

void InstallUi(Engine& engine) {
  EventSystem::Install(engine);
  if (engine.GetSubsystem<UiPassInstalled>()) return;
  engine.AddSubsystem<UiPassInstalled>();
  // Layout every frame before drawing, also when nothing is drawn (headless runs), so rects
  // that game code and raycasts read are the laid-out ones.
  engine.AddHook(
      FramePhase::Render,
      [](Engine& e) {
        LayoutCanvases(e);
        if (auto* ui = e.GetSubsystem<UiPassInstalled>()) ui->laidOut = true;
      },
      -10);
  engine.AddHook(
      FramePhase::Render,
      [](Engine& e) {
        if (auto* ui = e.GetSubsystem<UiPassInstalled>()) ui->laidOut = false;
      },
      1000);
  if (Renderer* r = engine.GetSubsystem<Renderer>()) r->AddPass(100, DrawCanvases);
}

}  // namespace engine
