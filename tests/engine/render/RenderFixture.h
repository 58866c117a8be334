/*
 * Runs an engine without a window for tests that check what was drawn. A test builds its objects
 * with NewCanvas and Ui, steps d, then takes a Shot and reads colours from it with Pixel or
 * DistinctColours, using ScreenRectOf to find where an object landed. Files go to a folder that
 * lasts as long as the fixture.
 */
#pragma once
// A headless renderer at a chosen size with the UI installed, and pixel access to what it drew.

#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/core/RectTransform.h"
#include "engine/core/TestDriver.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace engine::testing {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class RenderFixture : public ::testing::Test {
 protected:
  // At the default size a 1080 x 1920 canvas is shown at scale 0.5, which the tests' pixel
  // positions rely on.
  explicit RenderFixture(int width = 540, int height = 960, bool drawEveryFrame = true) {
    RenderOptions o;
    o.headless = true;
    o.drawUnseenFrames = drawEveryFrame;
    o.width = width;
    o.height = height;
    renderer = &d.engine.AddSubsystem<Renderer>(d.engine, o);
    InstallUi(d.engine);
    TweenManager::Of(d.engine);
    // Process id and test name keep tests running side by side out of each other's files.
    dir = std::filesystem::temp_directory_path() /
          ("tp_render_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  ~RenderFixture() override {
    // With an error code a failed removal is ignored; an exception leaving a destructor would end
    // the process.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  GameObject* NewCanvas() {
    GameObject* go = d.engine.CreateGameObject("Canvas", nullptr, TransformKind::Rect);
    go->AddComponent<Canvas>();
    return go;
  }
  GameObject* Ui(const std::string& name, GameObject* parent, Vector2 centre, Vector2 size) {
    GameObject* go = d.engine.CreateGameObject(name, parent, TransformKind::Rect);
    go->GetRectTransform()->anchoredPosition = centre;
    go->GetRectTransform()->sizeDelta = size;
    return go;
  }

  // Draws the current state and reads it back through a PNG file, as the game's screenshot.
  SurfacePtr Shot() {
    // Each shot overwrites this file, but earlier surfaces stay valid because they are loaded into
    // memory.
    auto file = dir / "shot.png";
    EXPECT_TRUE(renderer->SaveScreenshot(file));
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!raw) return nullptr;
    // Whatever format the PNG decodes to, Pixel needs 32-bit ARGB.
    SurfacePtr s(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(raw);
    return s;
  }
  // Takes a 32-bit surface and a point inside it. The pitch is in bytes, hence the division by 4.
  static uint32_t Pixel(const SDL_Surface* s, int x, int y) {
    return static_cast<const uint32_t*>(s->pixels)[size_t(y) * size_t(s->pitch / 4) + size_t(x)] & 0xFFFFFFu;
  }
  // Distinct colours inside a window rect (capped at `cap`).
  static int DistinctColours(const SDL_Surface* s, Rect r, int cap = 64) {
    std::vector<uint32_t> seen;
    // Samples every second pixel each way, clipped to the surface, so a detail one pixel wide can
    // be missed.
    for (int y = std::max(0, int(r.y)); y < std::min(s->h, int(r.YMax())); y += 2)
      for (int x = std::max(0, int(r.x)); x < std::min(s->w, int(r.XMax())); x += 2) {
        uint32_t p = Pixel(s, x, y);
        if (std::find(seen.begin(), seen.end(), p) == seen.end()) {
          seen.push_back(p);
          if (int(seen.size()) >= cap) return cap;
        }
      }
    return int(seen.size());
  }
  Rect ScreenRectOf(GameObject& go) {
    // The object must sit under a Canvas, as the result is dereferenced.
    auto* canvas = go.GetComponentInParent<Canvas>(true);
    RectTransform* rt = go.GetRectTransform();
    return ScreenBounds(canvas->LocalToScreen(*rt), rt->GetRect());
  }

  TestDriver d;
  // Owned by the engine inside d.
  Renderer* renderer = nullptr;
  std::filesystem::path dir;
};

}  // namespace engine::testing
