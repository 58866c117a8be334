#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/audio/MixerLibrary.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::string path, double lengthSeconds, Mix_Chunk* chunk)
    : _name(std::move(name)), _path(std::move(path)), _length(lengthSeconds), _chunk(chunk) {}

AudioClip::~AudioClip() {
  if (_chunk) Mixer()->FreeChunk(_chunk);  // a chunk exists only once the mixer was opened
}

namespace {

uint32_t U32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t U16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

double WavLength(const std::vector<unsigned char>& d) {
  if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0)
    return -1.0;
  uint32_t byteRate = 0;
  for (size_t at = 12; at + 8 <= d.size();) {
    const uint32_t size = U32(&d[at + 4]);
    if (std::memcmp(&d[at], "fmt ", 4) == 0 && at + 8 + 16 <= d.size()) byteRate = U32(&d[at + 8 + 8]);
    if (std::memcmp(&d[at], "data", 4) == 0) {
      if (byteRate == 0) return -1.0;
      const uint64_t avail = d.size() - (at + 8);
      return double(std::min<uint64_t>(size, avail)) / byteRate;
    }
    at += 8 + size + (size & 1);
  }
  return -1.0;
}

// The last page's granule position (samples) over the rate of the identification header. `head`
// is the file's start, `tail` its end (the whole file when it is small).
double OggLength(const std::vector<unsigned char>& head, const std::vector<unsigned char>& tail) {
  if (head.size() < 64 || std::memcmp(head.data(), "OggS", 4) != 0 || tail.size() < 14) return -1.0;
  const unsigned char* id = nullptr;
  for (size_t i = 0; i + 16 < std::min<size_t>(head.size(), 512); ++i)
    if (head[i] == 1 && std::memcmp(&head[i + 1], "vorbis", 6) == 0) {
      id = &head[i];
      break;
    }
  if (!id) return -1.0;
  const uint32_t rate = U32(id + 12);
  (void)U16;
  if (rate == 0) return -1.0;
  for (size_t i = tail.size() - 14; i > 0; --i) {
    if (std::memcmp(&tail[i], "OggS", 4) != 0) continue;
    uint64_t granule = 0;
    for (int b = 7; b >= 0; --b) granule = (granule << 8) | tail[i + 6 + static_cast<size_t>(b)];
    return double(granule) / rate;
  }
  return -1.0;
}

std::vector<unsigned char> ReadAt(std::ifstream& in, std::streamoff from, size_t count) {
  std::vector<unsigned char> out(count);
  in.clear();
  in.seekg(from);
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(count));
  out.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
  return out;
}

}  // namespace

double AudioClip::ReadLength(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return -1.0;
  const std::streamoff size = in.tellg();
  if (size <= 0) return -1.0;
  // An Ogg page is at most 65 307 bytes, so the last one starts within the last 64 KiB: the
  // music (hundreds of KiB) is not read whole at start-up just for its length.
  constexpr std::streamoff kTail = 65536 + 512;
  std::vector<unsigned char> head = ReadAt(in, 0, static_cast<size_t>(std::min<std::streamoff>(size, 4096)));
  if (head.size() >= 4 && std::memcmp(head.data(), "OggS", 4) == 0) {
    if (size <= kTail) return OggLength(head, ReadAt(in, 0, static_cast<size_t>(size)));
    return OggLength(head, ReadAt(in, size - kTail, static_cast<size_t>(kTail)));
  }
  return WavLength(ReadAt(in, 0, static_cast<size_t>(size)));
}

}  // namespace engine
