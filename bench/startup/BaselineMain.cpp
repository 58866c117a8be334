// The least a program can do to show the game's first frame: open a window of the same size with
// the same renderer choice, open the same fonts at the same sizes, load the same sprites, draw
// them once, present, and print the same start-up line as `game --profile-startup`.
//
//   bench_startup_baseline [--headless] [--screenshot FILE] ASSETS
//
// ASSETS lists what the game's first frame loaded, one per line, as the game logs it:
//   "Font opened: FILE face N size PX" and "Sprite loaded: FILE" (other lines are ignored).

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "app/game/StartupProfile.h"

namespace {

struct FontEntry {
  std::string file;
  long face = 0;
  int size = 0;
};

struct Assets {
  std::vector<FontEntry> fonts;
  std::vector<std::string> sprites;
};

bool ReadAssets(const std::string& path, Assets& out) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "bench_startup_baseline: cannot read the asset list %s\n", path.c_str());
    return false;
  }
  static const std::string kFont = "Font opened: ", kSprite = "Sprite loaded: ";
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (auto at = line.find(kSprite); at != std::string::npos) {
      out.sprites.push_back(line.substr(at + kSprite.size()));
    } else if (auto at2 = line.find(kFont); at2 != std::string::npos) {
      // The file name may hold spaces: the face and size are the last four words.
      std::string rest = line.substr(at2 + kFont.size());
      auto faceAt = rest.rfind(" face ");
      FontEntry font;
      if (faceAt == std::string::npos ||
          std::sscanf(rest.c_str() + faceAt, " face %ld size %d", &font.face, &font.size) != 2) {
        std::fprintf(stderr, "%s:%d: expected \"Font opened: FILE face N size PX\"\n", path.c_str(), number);
        return false;
      }
      font.file = rest.substr(0, faceAt);
      out.fonts.push_back(font);
    }
  }
  return true;
}

int Fail(const char* what, const char* why) {
  std::fprintf(stderr, "bench_startup_baseline: %s: %s\n", what, why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  std::string assetsFile, screenshot;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--headless") {
      headless = true;
    } else if (a == "--screenshot" && i + 1 < argc) {
      screenshot = argv[++i];
    } else if (assetsFile.empty() && a.rfind("--", 0) != 0) {
      assetsFile = a;
    } else {
      std::fprintf(stderr, "usage: bench_startup_baseline [--headless] [--screenshot FILE] ASSETS\n");
      return 2;
    }
  }
  if (assetsFile.empty()) {
    std::fprintf(stderr, "usage: bench_startup_baseline [--headless] [--screenshot FILE] ASSETS\n");
    return 2;
  }
  Assets assets;
  if (!ReadAssets(assetsFile, assets)) return 1;

  // The game's choices: headless is the dummy driver, a hidden canvas-sized window and the
  // software renderer; with a display a resizable 540 x 960 window, accelerated with vsync.
  if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL video", SDL_GetError());
  if (TTF_Init() != 0) return Fail("SDL_ttf", TTF_GetError());
  IMG_Init(IMG_INIT_PNG);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  const int width = headless ? 1080 : 540, height = headless ? 1920 : 960;
  const Uint32 windowFlags = headless ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
  SDL_Window* window = SDL_CreateWindow("Baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, windowFlags);
  if (!window) return Fail("window", SDL_GetError());
  SDL_Renderer* renderer = headless ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)
                                    : SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer && !headless) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return Fail("renderer", SDL_GetError());
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

  std::vector<SDL_Texture*> textures;
  for (const auto& file : assets.sprites) {
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) return Fail(file.c_str(), IMG_GetError());
    textures.push_back(SDL_CreateTextureFromSurface(renderer, surface));
    SDL_FreeSurface(surface);
  }
  std::vector<TTF_Font*> fonts;
  for (const auto& f : assets.fonts) {
    TTF_Font* font = TTF_OpenFontIndex(f.file.c_str(), f.size, f.face);
    if (!font) return Fail(f.file.c_str(), TTF_GetError());
    fonts.push_back(font);
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Level 1", SDL_Color{255, 255, 255, 255});
    if (!text) return Fail(f.file.c_str(), TTF_GetError());
    textures.push_back(SDL_CreateTextureFromSurface(renderer, text));
    SDL_FreeSurface(text);
  }

  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  // Everything in a column, each at its own size: every texture is read once.
  float y = 0;
  for (SDL_Texture* texture : textures) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_FRect dst{0, y, float(w), float(h)};
    SDL_RenderCopyF(renderer, texture, nullptr, &dst);
    y = y + float(h) > float(height) ? 0 : y + float(h);
  }
  if (!screenshot.empty()) {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (shot && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0)
      IMG_SavePNG(shot, screenshot.c_str());
    if (shot) SDL_FreeSurface(shot);
  }
  SDL_RenderPresent(renderer);
  std::printf("%s\n", app::StartupLine(app::MillisecondsSinceProcessStart(), app::ResidentMiB()).c_str());
  std::fflush(stdout);

  for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
  for (TTF_Font* font : fonts) TTF_CloseFont(font);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  return 0;
}
