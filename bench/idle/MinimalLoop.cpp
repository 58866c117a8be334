// The least a windowed SDL program does each frame: clear and present with vsync, in a window of
// the game's default size with the game's renderer choice. The idle benchmark's baseline.
//
//   bench_idle_minimal_loop [--seconds S]   (default: until closed or signalled)

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL.h>

namespace {
// A signal handler may portably write only a few kinds of object, this type among them; volatile
// makes the loop read it afresh each time.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
  g_stop = 1;
}
}  // namespace

int main(int argc, char** argv) {
  // Negative means no time limit.
  double seconds = -1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--seconds" && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: bench_idle_minimal_loop [--seconds S]\n");
      return 2;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bench_idle_minimal_loop: SDL video: %s\n", SDL_GetError());
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  SDL_Window* window = SDL_CreateWindow("Minimal loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540,
                                        960, SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
  if (!window) {
    std::fprintf(stderr, "bench_idle_minimal_loop: window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // The software fallback is created without the vsync flag, so presenting need not hold the loop
  // to the display's refresh rate.
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "bench_idle_minimal_loop: renderer: %s\n", SDL_GetError());
    return 1;
  }
  // Taken after the window and renderer exist, so their setup time is not part of the run.
  const Uint64 start = SDL_GetTicks64();
  Uint64 frames = 0;
  bool open = true;
  while (open && !g_stop) {
    SDL_Event event;
    // Empties the whole queue every frame. A quit event only clears the flag, so the current frame
    // is still drawn and counted.
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) open = false;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    ++frames;
    // Tested after the present, so --seconds 0 still draws one frame.
    if (seconds >= 0 && double(SDL_GetTicks64() - start) / 1000.0 >= seconds) break;
  }
  const double elapsed = double(SDL_GetTicks64() - start) / 1000.0;
  std::printf("minimal loop: %llu frames in %.1f s\n", static_cast<unsigned long long>(frames), elapsed);
  // The renderer belongs to the window, so it goes first, and SDL itself last.
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
