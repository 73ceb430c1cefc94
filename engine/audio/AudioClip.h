#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

struct Mix_Chunk;
struct SDL_RWops;

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<AudioClip>;

// A sound decoded into memory, loaded by resource path: "Audio/button" is
// <content>/Audio/button.wav, else <content>/Audio/button.ogg (a path that names its extension is
// taken as it is). Loaded clips are cached by path. Without an audio device a clip still loads
// (its file must exist), knows its length when it is a WAV file, and plays nothing.
class AudioClip {
 public:
  // The clip at `path`, or null when no file of that name can be read or decoded, or the path
  // would leave the content directory. The error is logged at the first failed load of a path only;
  // later loads of that path fail quietly.
  static AudioClipPtr Load(const std::string& path);
  // Reads a sound file directly, without the cache.
  static AudioClipPtr LoadFile(const std::filesystem::path& file, const std::string& name);
  // Decodes a sound held in memory (a WAV or OGG file's bytes), without the cache.
  static AudioClipPtr LoadMemory(std::span<const uint8_t> bytes, const std::string& name);
  // Forgets the loaded clips and the paths that named none.
  static void ClearCache();
  static size_t CacheSize();

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  float length() const { return length_; }  // seconds; 0 when unknown
  // The decoded samples for the open device; null when silent or decoded for an earlier device.
  Mix_Chunk* chunk() const;

 private:
  // Decodes what `open` reads (a stream it opens afresh for each read), named `source` in errors.
  static AudioClipPtr Decode(const std::function<SDL_RWops*()>& open, const std::string& name,
                             const std::string& source);
  AudioClip(std::string name, Mix_Chunk* chunk, float length, uint32_t generation)
      : name_(std::move(name)), chunk_(chunk), length_(length), generation_(generation) {}

  std::string name_;
  Mix_Chunk* chunk_;
  float length_;
  uint32_t generation_;
};

}  // namespace engine
