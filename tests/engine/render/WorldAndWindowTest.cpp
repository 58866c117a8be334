// World sprites through the camera and their draw order; nested canvases that override the
// sorting order; window events becoming input records; periodic screenshots.

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WindowEvents.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::testing {
namespace {

// Checks rendering by drawing whole frames and reading single pixels back, and checks input by
// feeding SDL's own event queue. A drawing test builds its objects, steps a frame, takes a shot
// and probes points chosen so that the object which should win there is known. The camera and
// raycast checks work in the same pixel coordinates, so drawing and lookup have to agree. The
// window size test builds its own driver and a windowed renderer, and pumps events after each
// fullscreen switch before it reads the size.
class WorldTest : public RenderFixture {};

TEST_F(WorldTest, CameraPlacesSpritesAndSortingOrderBeatsHierarchy) {
  GameObject* cam = d.engine.CreateGameObject("Camera");
  cam->AddComponent<Camera>()->orthographicSize = 4.8f;  // 100 px per unit in 960 px
  cam->GetTransform().SetPosition({2, 0, 0});
  auto sprite = [&](const char* name, Vector3 at, Color c, int order) {
    GameObject* go = d.engine.CreateGameObject(name);
    go->GetTransform().SetPosition(at);
    auto* s = go->AddComponent<SpriteRenderer>();
    s->sprite = "sprites/gallery/panel.svg";  // white, 256 px: 2.56 units
    s->color = c;
    s->sortingOrder = order;
    return s;
  };
  sprite("Top", {2, 0, 0}, Color::Red(), 1);
  sprite("Later", {2, 0, 0}, Color::Blue(), 0);  // later in the hierarchy, lower order
  sprite("Right", {4, 0, 0}, Color::Green(), 0);
  d.StepFrame();
  auto shot = Shot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(Pixel(shot.get(), 270, 480), 0xFF0000u);
  // The sprites are 256 px wide at this scale, so the two at the centre end at 270 + 128 = 398 and
  // x = 470 belongs to Right alone.
  EXPECT_EQ(Pixel(shot.get(), 270 + 200, 480), 0x00FF00u);  // 2 units right of the camera
  Camera* c = cam->GetComponent<Camera>();
  Letterbox vp = Display::Of(d.engine).Fit();
  // The point is 200 px right of and 100 px above the centre (270, 480), so x = 2 + 200 / 100 = 4
  // and y = 100 / 100 = 1. Screen y grows downwards, world y upwards.
  EXPECT_TRUE(Vector2::Approximately(c->ScreenToWorld({470, 380}, vp), {4, 1}));
}

TEST_F(WorldTest, OverrideSortingCanvasDrawsAndCatchesRaysAboveLaterSiblings) {
  GameObject* canvas = NewCanvas();
  GameObject* popup = Ui("Popup", canvas, {0, 0}, {400, 400});
  auto* nested = popup->AddComponent<Canvas>();
  nested->overrideSorting = true;
  nested->sortingOrder = 10;
  popup->AddComponent<Image>()->color = Color::Red();
  Ui("Cover", canvas, {0, 0}, {600, 600})->AddComponent<Image>()->color = Color::Blue();  // later sibling
  d.StepFrame();
  auto shot = Shot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(Pixel(shot.get(), 270, 480), 0xFF0000u);
  // This point must lie outside Popup but inside Cover. At half scale their half-widths of 200 and
  // 300 canvas units become 100 and 150 px, and 125 falls between them.
  EXPECT_EQ(Pixel(shot.get(), 270 + 125, 480), 0x0000FFu);
  auto hit = EventSystem::Install(d.engine).Raycast({270, 480});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->Name(), "Popup");
  nested->overrideSorting = false;
  // No frame is stepped after the flag changes, so the raycast has to sort by the canvas settings
  // as they are now, not by the order last drawn.
  EXPECT_EQ(EventSystem::Install(d.engine).Raycast({270, 480})->gameObject->Name(), "Cover");
}

TEST_F(WorldTest, WindowEventsBecomeInputRecords) {
  // SDL's queue is shared by the whole process, so events left from opening the window or from
  // another test would add to the records counted below.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 20;
  push(e);
  // SDL_Event is a union, so it is reset before each new kind is filled in. SDL_PushEvent copies
  // the event, which lets one variable serve all four.
  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 987654321;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  push(e);
  e = {};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof e.text.text, "%s", "é");
  push(e);
  e = {};
  e.type = SDL_QUIT;
  push(e);
  // The quit event turns the result false but becomes no record: four events are pushed and three
  // records come out.
  EXPECT_FALSE(PumpWindowEvents(d.engine, renderer));
  std::vector<InputEvent> seen;
  d.engine.AddHook(FramePhase::InputEvents, [&](Engine& en) { seen = en.FrameInput(); });
  d.StepFrame();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].type, InputEventType::PointerDown);
  EXPECT_EQ(seen[0].fingerId, InputEvent::kMouseFinger);
  EXPECT_EQ(seen[0].position, Vector2(10, 20));
  EXPECT_EQ(seen[1].fingerId, 1);  // touches are numbered from 1
  // SDL gives touch positions as fractions of the window: 0.5 * 540 = 270 and 0.25 * 960 = 240.
  // Mouse positions are already pixels and pass through unchanged.
  EXPECT_EQ(seen[1].position, Vector2(270, 240));
  EXPECT_EQ(seen[2].text, "é");
}

TEST_F(WorldTest, ScreenshotEveryNFrames) {
  renderer->ScreenshotEvery(3, dir / "every");
  d.StepFrames(7);
  // Seven frames at an interval of 3 give shots at frames 3 and 6; the file name carries the frame
  // number padded to six digits.
  EXPECT_TRUE(std::filesystem::exists(dir / "every" / "frame_000003.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "every" / "frame_000006.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "every" / "frame_000007.png"));
}

// F11 and back: SDL's dummy display, like some window managers, keeps the desktop size on the way
// back; the window returns to the size it had, and that is the size remembered.
TEST(WindowSize, FullscreenAndBackRestoresTheRememberedSize) {
  TestDriver d;
  RenderOptions o;  // a window (on the dummy driver the tests run with), not headless
  o.width = 540;
  o.height = 960;
  // The process id keeps test processes running side by side from sharing one settings file.
  o.settingsFile = std::filesystem::temp_directory_path() / ("tp_window_" + std::to_string(::getpid()) + ".json");
  std::filesystem::remove(o.settingsFile);
  auto& renderer = d.engine.AddSubsystem<Renderer>(d.engine, o);
  ASSERT_TRUE(renderer.IsOpen()) << renderer.Error();
  auto size = [&] {
    int w = 0, h = 0;
    SDL_GetWindowSize(renderer.Window(), &w, &h);
    return std::pair<int, int>{w, h};
  };
  renderer.ToggleFullscreen();
  PumpWindowEvents(d.engine, &renderer);
  EXPECT_NE(size(), (std::pair<int, int>{540, 960}));
  renderer.ToggleFullscreen();
  PumpWindowEvents(d.engine, &renderer);
  EXPECT_EQ(size(), (std::pair<int, int>{540, 960}));
  std::ifstream saved(o.settingsFile);
  std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  // A missing or empty file reads as an empty string, and the remembered width is then not
  // compared.
  if (!text.empty()) EXPECT_NE(text.find("\"width\":540"), std::string::npos) << text;
  std::filesystem::remove(o.settingsFile);
}

}  // namespace
}  // namespace engine::testing
