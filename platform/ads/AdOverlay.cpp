/*
 * Draws the simulated ads and turns pointer presses on them into network calls. In the input phase
 * OnFrame moves the network's clock, reads its state, raises or lowers the shield and tests
 * presses against the layout. Later in the frame the render pass reads the state again, condenses
 * it into a key and hands the renderer a callback that paints. Painting and hit testing share
 * ComputeAdOverlayLayout, so a button is pressed exactly where it is drawn. Fonts reach the
 * drawing helpers through a thread-local pointer that is set only while PaintAdOverlay runs.
 */
#include "platform/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/core/TextKeys.h"
#include "engine/render/TextRasterizer.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace platform {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";

// Set for the length of one PaintAdOverlay call so the helpers need no font parameter. Outside it
// the pointer is null, Font returns null and ASCII text is skipped.
thread_local AdFonts* t_fonts = nullptr;

TTF_Font* Font(int size) { return t_fonts ? t_fonts->Get(size) : nullptr; }

SDL_Rect ToSdl(const AdRect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

void Fill(SDL_Renderer* r, const AdRect& rect, SDL_Color c) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  SDL_Rect s = ToSdl(rect);
  SDL_RenderFillRect(r, &s);
}

// One horizontal line per pixel row, its half width taken from Pythagoras: with radius 5, the row
// at dy = 3 has dx = 4 and runs from cx - 4 to cx + 4.
void FillCircle(SDL_Renderer* r, int cx, int cy, int radius, SDL_Color c) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  for (int dy = -radius; dy <= radius; ++dy) {
    int dx = static_cast<int>(std::sqrt(static_cast<double>(radius * radius - dy * dy)));
    SDL_RenderDrawLine(r, cx - dx, cy + dy, cx + dx, cy + dy);
  }
}

// Draws copies of the line shifted sideways and copies shifted up and down, so it looks thick at
// any slope. Integer division makes thickness 2 and 3 both use offsets -1, 0 and 1.
void ThickLine(SDL_Renderer* r, int x1, int y1, int x2, int y2, int thickness, SDL_Color c) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  for (int o = -thickness / 2; o <= thickness / 2; ++o) {
    SDL_RenderDrawLine(r, x1 + o, y1, x2 + o, y2);
    SDL_RenderDrawLine(r, x1, y1 + o, x2, y2 + o);
  }
}

bool IsAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
}

// "{0}" in `pattern` filled with `value`.
std::string FillTextArgs(std::string pattern, const std::string& value) {
  // Only the first placeholder is replaced, and "{0}" inside `value` is not expanded. A pattern
  // without a placeholder comes back unchanged.
  if (size_t at = pattern.find("{0}"); at != std::string::npos) pattern.replace(at, 3, value);
  return pattern;
}

// Centred on (cx, cy). Text in other scripts goes through the engine's rasteriser, which picks
// the font per script and lays out right-to-left and complex scripts.
void Text(SDL_Renderer* r, const std::string& text, int size, int cx, int cy, SDL_Color c) {
  if (text.empty()) return;
  SDL_Surface* surface = nullptr;
  // ASCII needs the overlay's own font and is dropped without it; other text does not depend on
  // that font.
  if (IsAscii(text)) {
    TTF_Font* font = Font(size);
    if (!font) return;
    surface = TTF_RenderUTF8_Blended(font, text.c_str(), c);
  } else {
    engine::TextStyle style;
    style.pixelSize = size;
    style.bold = true;
    style.richText = false;
    style.color = engine::Color::FromRgba8(c.r, c.g, c.b, c.a);
    surface = engine::TextRasterizer::Rasterize(text, style);
  }
  // From here both branches are alike: the surface belongs to this function and is freed even when
  // no texture could be made from it.
  if (!surface) return;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(r, surface);
  if (texture) {
    SDL_Rect dst{cx - surface->w / 2, cy - surface->h / 2, surface->w, surface->h};
    SDL_RenderCopy(r, texture, nullptr, &dst);
    SDL_DestroyTexture(texture);
  }
  SDL_FreeSurface(surface);
}

void PaintFullScreen(SDL_Renderer* r, const AdOverlayLayout& l, const FullScreenAdState& ad) {
  const int w = l.screen.w;
  const int cx = l.screen.x + w / 2;
  Fill(r, l.screen, {14, 16, 28, 255});
  // The creative: a banded sky with a sun, so a screenshot shows something ad-like.
  const AdRect& c = l.creative;
  // Bands are 4 pixels high and the last is clipped to the picture: height 10 gives 4, 4 and 2.
  // Since t stays below 1, the colour sums stay within a byte.
  for (int i = 0; i < c.h; i += 4) {
    double t = static_cast<double>(i) / std::max(1, c.h);
    SDL_Color band{static_cast<Uint8>(40 + 140 * t), static_cast<Uint8>(90 + 60 * t), static_cast<Uint8>(200 - 80 * t), 255};
    Fill(r, AdRect{c.x, c.y + i, c.w, std::min(4, c.h - i)}, band);
  }
  FillCircle(r, c.x + c.w * 2 / 3, c.y + c.h / 3, c.w / 8, {255, 214, 90, 255});
  Fill(r, AdRect{c.x, c.y + c.h * 3 / 4, c.w, c.h / 4}, {52, 120, 60, 255});
  // Text follows the area's width: 1080 gives 77 and 36 pixels. The lower limits keep the font
  // size usable in a very small area.
  const int big = std::max(12, w / 14);
  const int small = std::max(10, w / 30);
  using engine::ResolveTextKey;
  Text(r, ResolveTextKey(ad.kind == AdKind::Rewarded ? "Ad.Rewarded" : "Ad.Interstitial"), big, cx, c.y + c.h + big,
       {255, 255, 255, 255});
  const std::string network = ad.networkName.empty() ? ResolveTextKey("Ad.TestNetwork") : ad.networkName;
  Text(r, FillTextArgs(ResolveTextKey("Ad.By"), network), small, cx, c.y + c.h + big * 2 + small,
       {200, 205, 220, 255});
  // The ad unit id is an integration detail: it goes to the log, not on the player's screen.
  std::string status = ad.rewardEarned                                         ? ResolveTextKey("Ad.Earned")
                       : ad.kind == AdKind::Rewarded && ad.secondsLeft > 0 ? ResolveTextKey("Ad.WatchToEnd")
                                                                              : std::string();
  Text(r, status, small, cx, c.y + c.h + big * 2 + small * 5, {255, 214, 90, 255});

  // Countdown badge.
  const AdRect& cd = l.countdown;
  FillCircle(r, cd.x + cd.w / 2, cd.y + cd.h / 2, cd.w / 2, {0, 0, 0, 255});
  FillCircle(r, cd.x + cd.w / 2, cd.y + cd.h / 2, cd.w / 2 - 4, {60, 64, 80, 255});
  // Rounds up, so 4.2 seconds left shows 5 and the badge reaches 0 only at the end. The tiny
  // subtraction stops floating-point residue such as 3.0000000001 from showing 4. AdOverlayKey
  // must round the same way, or the badge could change without a repaint.
  Text(r, std::to_string(static_cast<int>(std::ceil(ad.secondsLeft - 1e-9))), cd.h / 2, cd.x + cd.w / 2,
       cd.y + cd.h / 2, {255, 255, 255, 255});

  // Close button.
  const AdRect& b = l.closeButton;
  FillCircle(r, b.x + b.w / 2, b.y + b.h / 2, b.w / 2, {235, 235, 240, 255});
  const int inset = b.w * 3 / 10;
  const int thick = std::max(2, b.w / 12);
  ThickLine(r, b.x + inset, b.y + inset, b.x + b.w - inset, b.y + b.h - inset, thick, {30, 30, 40, 255});
  ThickLine(r, b.x + b.w - inset, b.y + inset, b.x + inset, b.y + b.h - inset, thick, {30, 30, 40, 255});
}

void PaintBanner(SDL_Renderer* r, const AdOverlayLayout& l, const BannerState& banner) {
  const AdRect& b = l.banner;
  // The border is a larger rectangle painted first; the background then covers all but its 2-pixel
  // rim.
  Fill(r, AdRect{b.x - 2, b.y - 2, b.w + 4, b.h + 4}, {120, 120, 130, 255});
  // The colour is packed as 0xRRGGBB and each cast keeps the low byte: 0x336699 gives 0x33, 0x66
  // and 0x99.
  SDL_Color bg{static_cast<Uint8>(banner.backgroundRgb >> 16), static_cast<Uint8>(banner.backgroundRgb >> 8),
               static_cast<Uint8>(banner.backgroundRgb), 255};
  Fill(r, b, bg);
  Fill(r, AdRect{b.x + 8, b.y + 8, b.h - 16, b.h - 16}, {40, 120, 220, 255});
  // The centre is moved right by half the banner's height to make room for the square on the left.
  Text(r,
       FillTextArgs(engine::ResolveTextKey("Ad.Banner"),
                    banner.networkName.empty() ? engine::ResolveTextKey("Ad.TestNetwork") : banner.networkName),
       std::max(10, b.h / 4), b.x + b.w / 2 + b.h / 2, b.y + b.h / 2, {30, 30, 40, 255});
}

}  // namespace

AdFonts::AdFonts() {
  if (TTF_Init() != 0) {
    engine::Log::Warning(std::string("ad overlay: text disabled, TTF_Init failed: ") + TTF_GetError());
    _failed = true;
  }
}

AdFonts::~AdFonts() {
  // Fonts have to be closed while SDL_ttf is still initialised, so this loop stays ahead of
  // TTF_Quit.
  for (auto& [size, font] : _fonts) TTF_CloseFont(font);
  if (!_failed) TTF_Quit();
}

// The returned font stays owned by this object; callers must not close it. The first failure turns
// off all later lookups, cached sizes included, so the warning is logged once and not on every
// draw.
TTF_Font* AdFonts::Get(int size) {
  if (_failed) return nullptr;
  auto it = _fonts.find(size);
  if (it != _fonts.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(kFontPath, size);
  if (!font) {
    engine::Log::Warning(std::string("ad overlay: text disabled, cannot open ") + kFontPath + ": " + TTF_GetError());
    _failed = true;
    return nullptr;
  }
  _fonts[size] = font;
  return font;
}

AdOverlayLayout ComputeAdOverlayLayout(const AdRect& area) {
  AdOverlayLayout l = ComputeAdOverlayLayout(area.w, area.h);
  // A rectangle added to AdOverlayLayout must be added to this list too, or it stays at the
  // window's origin when the area is offset.
  for (AdRect* r : {&l.screen, &l.closeButton, &l.countdown, &l.creative, &l.banner}) {
    r->x += area.x;
    r->y += area.y;
  }
  return l;
}

uint64_t AdOverlayKey(const AdRect& area, const FullScreenAdState& fullScreen, const BannerState& banner) {
  // FNV-1a over what the painting reads; the countdown shows whole seconds.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t size) {
    for (size_t i = 0; i < size; ++i) h = (h ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
  };
  auto value = [&mix](auto v) { mix(&v, sizeof v); };
  // The length goes in before the bytes, so neighbouring strings cannot run together: "ab" then
  // "c" hashes different input from "a" then "bc".
  auto text = [&](const std::string& s) {
    value(s.size());
    mix(s.data(), s.size());
  };
  value(area.x), value(area.y), value(area.w), value(area.h);
  value(fullScreen.showing);
  if (fullScreen.showing) {
    value(int(fullScreen.kind));
    text(fullScreen.unit);
    text(fullScreen.networkName);
    value(static_cast<int>(std::ceil(fullScreen.secondsLeft - 1e-9)));
    // Needed beside the rounded seconds: a remainder under 1e-9 rounds to 0, yet still makes
    // PaintFullScreen show the watch-to-end hint.
    value(fullScreen.secondsLeft > 0);
    value(fullScreen.rewardEarned);
    // The banner is not painted under a full-screen ad, so its changes must not alter the key.
    return h;
  }
  value(banner.visible);
  if (banner.visible) {
    text(banner.networkName);
    value(banner.backgroundRgb);
  }
  return h;
}

// Sizes derive from the shorter side. For 1080 x 1920, unit is 120 and margin 40, so the close
// button is at (920, 40), the creative is 864 x 840 at (108, 200) and the banner is 1070 x 178 at
// (5, 1742). The lower limits keep sizes positive in tiny areas.
AdOverlayLayout ComputeAdOverlayLayout(int width, int height) {
  AdOverlayLayout l;
  l.screen = {0, 0, width, height};
  const int unit = std::max(24, std::min(width, height) / 9);
  const int margin = unit / 3;
  l.closeButton = {width - margin - unit, margin, unit, unit};
  l.countdown = {margin, margin, unit, unit};
  l.creative = {width / 10, margin * 2 + unit, width * 8 / 10, std::max(1, height / 2 - unit)};
  const int bw = std::max(1, width - 10);
  const int bh = std::max(1, bw / 6);
  l.banner = {(width - bw) / 2, height - bh, bw, bh};
  return l;
}

void PaintAdOverlay(SDL_Renderer* renderer, int width, int height, const FullScreenAdState& fullScreen,
                    const BannerState& banner, AdFonts* fonts) {
  PaintAdOverlay(renderer, AdRect{0, 0, width, height}, fullScreen, banner, fonts);
}

void PaintAdOverlay(SDL_Renderer* renderer, const AdRect& area, const FullScreenAdState& fullScreen,
                    const BannerState& banner, AdFonts* fonts) {
  std::optional<AdFonts> ownFonts;
  // Fonts are opened only when something will be drawn. Without a caller's AdFonts they are opened
  // and closed again on each such call, so repeated painting should pass one in.
  if (!fonts && (fullScreen.showing || banner.visible)) fonts = &ownFonts.emplace();
  t_fonts = fonts;
  const AdOverlayLayout layout = ComputeAdOverlayLayout(area);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  if (fullScreen.showing) {
    PaintFullScreen(renderer, layout, fullScreen);
  } else if (banner.visible) {
    PaintBanner(renderer, layout, banner);
  }
  // Cleared before ownFonts is destroyed at return, so the pointer never outlives the fonts.
  t_fonts = nullptr;
}

AdOverlayLayer::AdOverlayLayer(engine::Engine& engine, AdNetwork& network, ScreenArea screenArea)
    : _engine(engine), _network(network), _screenArea(std::move(screenArea)) {
  if (!_screenArea) _screenArea = [] { return AdRect{0, 0, 1080, 1920}; };
  // Early in the input phase, so the ad's events of this frame are queued before any Update.
  _hook = _engine.AddHook(engine::FramePhase::InputEvents, [this](engine::Engine& e) { OnFrame(e); }, -100);
}

AdOverlayLayer::~AdOverlayLayer() {
  // The pass and the hook both hold this layer's address, so both must be gone before it dies.
  // _detachPass is empty when no pass was added.
  if (_detachPass) _detachPass();
  _engine.RemoveHook(_hook);
}

AdOverlayLayer& AdOverlayLayer::Attach(engine::Engine& engine, AdNetwork& network) {
  // A layer that already exists is returned as it is, still bound to its first network; the
  // `network` argument is then ignored.
  if (auto* layer = engine.GetSubsystem<AdOverlayLayer>()) return *layer;
  engine::Renderer* renderer = engine.GetSubsystem<engine::Renderer>();
  // The canvas's letterboxed area: the overlay scales with the UI and stays off the bars. (Without
  // a renderer the display keeps the reference size.)
  ScreenArea area = [&engine] {
    const engine::Letterbox box = engine::Display::Of(engine).Fit();
    const int x = static_cast<int>(std::lround(box.offset.x)),
              y = static_cast<int>(std::lround(box.offset.y));
    // The size is the distance between rounded edges, not the rounded size. Offset 10.4 and size
    // 100.2 give edges 10 and 111, so width 101; rounding the size alone would give 100 and miss
    // the last pixel.
    return AdRect{x, y, std::max(1, static_cast<int>(std::lround(box.offset.x + box.size.x)) - x),
                  std::max(1, static_cast<int>(std::lround(box.offset.y + box.size.y)) - y)};
  };
  auto& layer = engine.AddSubsystem<AdOverlayLayer>(engine, network, area);
  if (renderer) {
    // Above everything the game draws; the layer is destroyed before the renderer (it was added
    // later), so it can still remove its pass. Painted only in frames whose overlay changed.
    const uint64_t pass = renderer->AddPass(1 << 20, [&layer](engine::Renderer& r) {
      const FullScreenAdState fullScreen = layer._network.FullScreen();
      const BannerState banner = layer._network.Banner();
      if (!fullScreen.showing && !banner.visible) return;
      r.DrawCustom(AdOverlayKey(layer.Area(), fullScreen, banner),
                   [&layer](SDL_Renderer* sdl) { layer.Paint(sdl); });
    });
    layer._detachPass = [renderer, pass] { renderer->RemovePass(pass); };
  }
  return layer;
}

// Called every frame, so it touches the object only when its state has to change. The shield is
// built at the first full-screen ad, and again if the handle no longer yields an object.
void AdOverlayLayer::SetShield(bool on) {
  engine::GameObject* shield = _shield.Get();
  if (!on) {
    if (shield && shield->ActiveSelf()) shield->SetActive(false);
    return;
  }
  if (!shield) {
    shield = _engine.CreateGameObject("AdOverlayShield", nullptr, engine::TransformKind::Rect, false);
    auto* canvas = shield->AddComponent<engine::Canvas>();
    canvas->sortingOrder = std::numeric_limits<int>::max();
    auto* cover = _engine.CreateGameObject("Cover", shield, engine::TransformKind::Rect);
    auto* rect = cover->GetRectTransform();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    auto* image = cover->AddComponent<engine::Image>();
    // Fully transparent but still a raycast target: it takes presses without being seen.
    image->color = engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
    image->raycastTarget = true;
    _engine.DontDestroyOnLoad(*shield);
    _shield = engine::Handle<engine::GameObject>(shield);
  }
  if (!shield->ActiveSelf()) shield->SetActive(true);
}

void AdOverlayLayer::OnFrame(engine::Engine& engine) {
  // The clock moves first, so the state read below already includes what this frame's time brought
  // about.
  _network.Advance(engine.GetTime().UnscaledDeltaTime());
  const FullScreenAdState fullScreen = _network.FullScreen();
  const BannerState banner = _network.Banner();
  // Must run before the early return below, or the shield would stay up after the ad closes and
  // block the game's UI.
  SetShield(fullScreen.showing);
  if (!fullScreen.showing && !banner.visible) return;
  const AdOverlayLayout layout = Layout();
  for (const engine::InputEvent& event : engine.FrameInput()) {
    if (event.type != engine::InputEventType::PointerDown) continue;
    if (fullScreen.showing) {
      if (layout.closeButton.Contains(event.position.x, event.position.y)) {
        _network.PressClose();
        // The state read above is stale once the ad is closed, so further presses of this frame
        // are dropped. The shield stays up until the next OnFrame, which keeps this press off the
        // game's UI.
        return;
      }
      if (layout.creative.Contains(event.position.x, event.position.y)) _network.ClickAd();
    } else if (layout.banner.Contains(event.position.x, event.position.y)) {
      _network.ClickAd();
    }
  }
}

void AdOverlayLayer::Paint(SDL_Renderer* renderer) {
  PaintAdOverlay(renderer, _screenArea(), _network.FullScreen(), _network.Banner(), &_fonts);
}

}  // namespace platform
