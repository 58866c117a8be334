// Lays screenshots out as one contact sheet: a grid of thumbnails, each under a caption strip
// that carries its label (the level number and title). tools/levels/contact-sheet takes the
// screenshots and calls this once per sheet.
//   level-sheet --out FILE [--columns N] [--width PX] [--crop X,Y,W,H] [--font TTF] LABEL=PNG...
// A picture that does not load is drawn as a red tile, so a broken level still has its place.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/core/CommandLine.h"

namespace {

// Pixels between neighbouring tiles and along every edge of the sheet.
constexpr int kGap = 10;
constexpr int kCaption = 44;
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";

struct Tile {
  std::string label;
  std::string file;
};

// Needs all four numbers and a positive size. X and Y may be negative or too large here, because
// the picture's size is not known until Thumbnail clips the rectangle. On failure out may already
// be partly written.
bool ParseCrop(const std::string& text, SDL_Rect& out) {
  return std::sscanf(text.c_str(), "%d,%d,%d,%d", &out.x, &out.y, &out.w, &out.h) == 4 && out.w > 0 &&
         out.h > 0;
}

// The picture scaled to the thumbnail size, or nullptr when it cannot be read.
SDL_Surface* Thumbnail(const std::string& file, const SDL_Rect* crop, int width, int height) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return nullptr;
  // The stretch below works on 32-bit surfaces of one and the same format, so whatever the PNG
  // holds is converted first to the format the thumbnail uses.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return nullptr;
  const SDL_Rect whole{0, 0, rgba->w, rgba->h};
  SDL_Rect from = whole;
  // Cuts the crop to the part that lies inside the picture: 100,0,1080,500 on a picture 1080 wide
  // keeps only 980 columns.
  if (crop) SDL_IntersectRect(crop, &whole, &from);
  SDL_Surface* thumb = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (thumb) {
    SDL_Rect to{0, 0, width, height};
    // The linear stretch gives the smoother result; the plain scaled blit stands in when it
    // reports an error.
    if (SDL_SoftStretchLinear(rgba, &from, thumb, &to) != 0) SDL_BlitScaled(rgba, &from, thumb, &to);
  }
  SDL_FreeSurface(rgba);
  return thumb;
}

void DrawText(SDL_Surface* sheet, TTF_Font* font, const std::string& text, int x, int y, int maxWidth) {
  if (!font || text.empty()) return;
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{40, 30, 25, 255});
  if (!s) return;
  // A label wider than maxWidth is cut off at the right, neither wrapped nor shrunk, so it cannot
  // run into the next tile.
  SDL_Rect src{0, 0, std::min(s->w, maxWidth), s->h};
  SDL_Rect dst{x, y, src.w, src.h};
  SDL_BlitSurface(s, &src, sheet, &dst);
  SDL_FreeSurface(s);
}

}  // namespace

// Exit codes: 2 for a bad command line, 1 when a library, the sheet surface or the saving fails, 3
// when the sheet was written but some pictures are red tiles, and 0 when all of them loaded.
int main(int argc, char** argv) {
  engine::CommandLine cli("level-sheet");
  cli.AddOption("out", "FILE", "PNG file to write (required)")
      .AddOption("columns", "N", "thumbnails per row (default 7)")
      .AddOption("width", "PX", "thumbnail width in pixels (default 240)")
      .AddOption("crop", "X,Y,W,H", "part of every screenshot to show (default: all of it)")
      .AddOption("font", "TTF", "font of the captions (default Noto Sans Bold)")
      .AddFlag("help", "print this help");
  if (!cli.Parse(argc, argv) || (!cli.Has("help") && !cli.Has("out"))) {
    std::fprintf(stderr, "level-sheet: %s\n%s", cli.Has("out") ? cli.Error().c_str() : "--out is required",
                 cli.Usage().c_str());
    return 2;
  }
  if (cli.Has("help")) {
    std::fputs(cli.Usage().c_str(), stdout);
    std::fputs("  LABEL=PNG ...           one thumbnail per argument, in order\n", stdout);
    return 0;
  }
  // atoi gives 0 for text that is no number, which the lower bound turns into 1. The layout below
  // divides by columns, so it must never be 0.
  const int columns = cli.Has("columns") ? std::max(1, std::atoi(cli.Get("columns").c_str())) : 7;
  const int width = cli.Has("width") ? std::max(16, std::atoi(cli.Get("width").c_str())) : 240;
  SDL_Rect crop{};
  if (cli.Has("crop") && !ParseCrop(cli.Get("crop"), crop)) {
    std::fprintf(stderr, "level-sheet: --crop wants X,Y,W,H, got %s\n", cli.Get("crop").c_str());
    return 2;
  }
  std::vector<Tile> tiles;
  for (const std::string& arg : cli.Positional()) {
    // Splits at the first equals sign, so the file name may contain more of them but the label may
    // not: "12 Maze=a=b.png" gives the label "12 Maze" and the file "a=b.png".
    const size_t eq = arg.find('=');
    if (eq == std::string::npos) {
      std::fprintf(stderr, "level-sheet: expected LABEL=PNG, got %s\n", arg.c_str());
      return 2;
    }
    tiles.push_back({arg.substr(0, eq), arg.substr(eq + 1)});
  }
  if (tiles.empty()) {
    std::fprintf(stderr, "level-sheet: no pictures given\n");
    return 2;
  }

  if (IMG_Init(IMG_INIT_PNG) == 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "level-sheet: SDL_image or SDL_ttf failed: %s\n", SDL_GetError());
    return 1;
  }
  // The thumbnail height follows the first picture that loads (all screenshots share one size).
  int height = width * 16 / 9;
  // With a crop the shape comes from the crop instead, though a picture still has to load first.
  // At width 240, a 1080 x 1920 screenshot gives 240 * 1920 / 1080 = 426, and a crop of 1080 x 540
  // gives 120. If nothing loads, the 9:16 guess above stays.
  for (const Tile& t : tiles) {
    if (SDL_Surface* probe = IMG_Load(t.file.c_str())) {
      const int h = cli.Has("crop") ? crop.h : probe->h;
      const int w = cli.Has("crop") ? crop.w : probe->w;
      height = std::max(1, width * h / std::max(1, w));
      SDL_FreeSurface(probe);
      break;
    }
  }
  TTF_Font* font = TTF_OpenFont(cli.Has("font") ? cli.Get("font").c_str() : kDefaultFont, 22);
  if (!font) std::fprintf(stderr, "level-sheet: no caption font (%s); captions left out\n", TTF_GetError());

  // Rounds up so that a part-filled last row counts: 8 tiles in 7 columns give (8 + 6) / 7 = 2
  // rows.
  const int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
  // A cell includes the gap on its right and below; the sheet adds one more gap for the left and
  // top edges. Seven columns of width 240 make 7 * 250 + 10 = 1760 pixels.
  const int cellW = width + kGap, cellH = height + kCaption + kGap;
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, columns * cellW + kGap, rows * cellH + kGap, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
  if (!sheet) {
    std::fprintf(stderr, "level-sheet: %s\n", SDL_GetError());
    return 1;
  }
  SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 70, 64, 60));
  int missing = 0;
  for (size_t i = 0; i < tiles.size(); ++i) {
    // Fills row by row. With 7 columns of width 240, tile 8 is in column 1 of row 1, so x = 10 + 1
    // * 250 = 260.
    const int x = kGap + static_cast<int>(i) % columns * cellW;
    const int y = kGap + static_cast<int>(i) / columns * cellH;
    SDL_Rect caption{x, y, width, kCaption};
    SDL_FillRect(sheet, &caption, SDL_MapRGB(sheet->format, 255, 246, 229));
    // The text starts 8 pixels in, and taking 16 off the width leaves the same margin on the
    // right.
    DrawText(sheet, font, tiles[i].label, x + 8, y + 6, width - 16);
    SDL_Rect picture{x, y + kCaption, width, height};
    SDL_Surface* thumb = Thumbnail(tiles[i].file, cli.Has("crop") ? &crop : nullptr, width, height);
    if (thumb) {
      SDL_BlitSurface(thumb, nullptr, sheet, &picture);
      SDL_FreeSurface(thumb);
    } else {
      ++missing;
      SDL_FillRect(sheet, &picture, SDL_MapRGB(sheet->format, 239, 91, 91));
      std::fprintf(stderr, "level-sheet: %s: %s\n", tiles[i].file.c_str(), IMG_GetError());
    }
  }
  const std::string out = cli.Get("out");
  const bool saved = IMG_SavePNG(sheet, out.c_str()) == 0;
  if (!saved) std::fprintf(stderr, "level-sheet: cannot write %s: %s\n", out.c_str(), IMG_GetError());
  SDL_FreeSurface(sheet);
  if (font) TTF_CloseFont(font);
  TTF_Quit();
  IMG_Quit();
  if (!saved) return 1;
  std::printf("%s: %zu picture(s), %d missing\n", out.c_str(), tiles.size(), missing);
  return missing ? 3 : 0;
}
