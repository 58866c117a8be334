#include "engine/audio/MixerLibrary.h"

#include <string>

#include <SDL2/SDL.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

bool g_loaded = false;

template <class F>
void Bind(void* library, const char* name, F& out, std::string& missing) {
  out = reinterpret_cast<F>(SDL_LoadFunction(library, name));
  if (out == nullptr && missing.empty()) missing = name;
}

const MixerApi* Open() {
  void* library = SDL_LoadObject(kLibrary);
  if (library == nullptr) {
    Log::Warning(std::string("Audio: cannot open ") + kLibrary + " (" + SDL_GetError() +
                 "); sounds are silent");
    return nullptr;
  }
  static MixerApi api{};
  std::string missing;
  Bind(library, "Mix_Init", api.Init, missing);
  Bind(library, "Mix_Quit", api.Quit, missing);
  Bind(library, "Mix_OpenAudio", api.OpenAudio, missing);
  Bind(library, "Mix_CloseAudio", api.CloseAudio, missing);
  Bind(library, "Mix_AllocateChannels", api.AllocateChannels, missing);
  Bind(library, "Mix_QuerySpec", api.QuerySpec, missing);
  Bind(library, "Mix_LoadWAV", api.LoadWAV, missing);
  Bind(library, "Mix_FreeChunk", api.FreeChunk, missing);
  Bind(library, "Mix_PlayChannel", api.PlayChannel, missing);
  Bind(library, "Mix_Playing", api.Playing, missing);
  Bind(library, "Mix_HaltChannel", api.HaltChannel, missing);
  Bind(library, "Mix_Pause", api.Pause, missing);
  Bind(library, "Mix_Resume", api.Resume, missing);
  Bind(library, "Mix_Volume", api.Volume, missing);
  if (!missing.empty()) {
    Log::Warning(std::string("Audio: ") + kLibrary + " has no " + missing + "; sounds are silent");
    return nullptr;
  }
  g_loaded = true;
  return &api;
}

}  // namespace

const MixerApi* Mixer() {
  static const MixerApi* api = Open();
  return api;
}

bool MixerLoaded() {
  return g_loaded;
}

}  // namespace engine
