#pragma once
// SDL_mixer, opened when sound is first switched on instead of linked into the program: the
// mixer brings its decoders and their libraries (some forty in all), which would otherwise be
// loaded and relocated at every start, and a silent run never needs any of them.
//
// The entry points keep SDL_mixer's own signatures (checked against its header at compile time).

#include <SDL2/SDL_mixer.h>

namespace engine {

struct MixerApi {
  decltype(&Mix_Init) Init;
  decltype(&Mix_Quit) Quit;
  decltype(&Mix_OpenAudio) OpenAudio;
  decltype(&Mix_CloseAudio) CloseAudio;
  decltype(&Mix_AllocateChannels) AllocateChannels;
  decltype(&Mix_QuerySpec) QuerySpec;
  decltype(&Mix_LoadWAV) LoadWAV;
  decltype(&Mix_FreeChunk) FreeChunk;
  decltype(&Mix_PlayChannel) PlayChannel;
  decltype(&Mix_Playing) Playing;
  decltype(&Mix_HaltChannel) HaltChannel;
  decltype(&Mix_Pause) Pause;
  decltype(&Mix_Resume) Resume;
  decltype(&Mix_Volume) Volume;
};

// Opens SDL_mixer once per process (main thread). Null when the library or one of its entry
// points is missing; the reason is logged once.
const MixerApi* Mixer();

// Whether Mixer() has opened the library in this process (for checks of when it happens).
bool MixerLoaded();

}  // namespace engine
