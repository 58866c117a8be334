#pragma once
// A sound loaded from content/ ("sounds/click" is content/sounds/click.ogg, or .wav), decoded
// once and cached by the AudioSystem. Its length is known even when no mixer could be opened
// (read from the file's headers), so the silent driver keeps exact is-playing timing.

#include <string>

struct Mix_Chunk;

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, std::string path, double lengthSeconds, Mix_Chunk* chunk);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return _name; }
  const std::string& Path() const { return _path; }
  double Length() const { return _length; }
  // Decoded samples for the mixer; null until decoded (never while the mixer is silent).
  Mix_Chunk* Chunk() const { return _chunk; }

  // Length from a WAV or Ogg Vorbis file's headers; negative when it is neither or broken.
  static double ReadLength(const std::string& path);

 private:
  friend class AudioSystem;  // fills in the samples of a clip loaded while silent
  std::string _name;
  std::string _path;
  double _length;
  Mix_Chunk* _chunk;
};

}  // namespace engine
