/*
 * Fills one table with SDL_mixer's functions at run time; the audio code reaches the mixer through
 * Mixer(). Binding is all or nothing, so a caller with a non-null table can use every entry
 * without checking it.
 */
#include "engine/audio/MixerLibrary.h"

#include "engine/core/Log.h"
#include "engine/core/RuntimeLibrary.h"

namespace engine {
namespace {

constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

bool g_loaded = false;

const MixerApi* Open() {
  RuntimeLibrary library(kLibrary);
  // Static, because the returned pointer must stay valid after Open returns.
  static MixerApi api{};
  library.Bind("Mix_Init", api.Init);
  library.Bind("Mix_Quit", api.Quit);
  library.Bind("Mix_OpenAudio", api.OpenAudio);
  library.Bind("Mix_CloseAudio", api.CloseAudio);
  library.Bind("Mix_AllocateChannels", api.AllocateChannels);
  library.Bind("Mix_QuerySpec", api.QuerySpec);
  library.Bind("Mix_LoadWAV", api.LoadWAV);
  library.Bind("Mix_FreeChunk", api.FreeChunk);
  library.Bind("Mix_PlayChannel", api.PlayChannel);
  library.Bind("Mix_Playing", api.Playing);
  library.Bind("Mix_HaltChannel", api.HaltChannel);
  library.Bind("Mix_Pause", api.Pause);
  library.Bind("Mix_Resume", api.Resume);
  library.Bind("Mix_Volume", api.Volume);
  if (!library.Problem().empty()) {
    Log::Warning("Audio: " + library.Problem() + "; sounds are silent");
    return nullptr;
  }
  g_loaded = true;
  return &api;
}

}  // namespace

const MixerApi* Mixer() {
  // Open runs on the first call only. A failure is kept as well: later calls return null without
  // trying again.
  static const MixerApi* api = Open();
  return api;
}

bool MixerLoaded() {
  return g_loaded;
}

}  // namespace engine
