/*
 * Turns sound files or bytes in memory into shared clips and remembers the outcome by path,
 * successes in a map and failures in a set. Load checks the path, finds the file and goes through
 * LoadFile to Decode, where LoadMemory joins it. Decode opens the mixer if needed and ties the
 * clip to the current device generation; without a device it only measures the length. Samples are
 * handed out only while the device they were decoded for is open.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <set>
#include <system_error>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::map<std::string, AudioClipPtr>& Cache() {
  static std::map<std::string, AudioClipPtr> cache;
  return cache;
}

// Paths already found to name no clip: a sound played on every press must not log on every press.
std::set<std::string>& Missing() {
  static std::set<std::string> missing;
  return missing;
}

// Resource paths stay inside the content directory.
bool IsSafePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  // Whole components are compared, so "Audio/../x" is refused while "Audio/a..b" passes.
  for (const auto& part : std::filesystem::path(path)) {
    if (part == "..") return false;
  }
  return true;
}

std::filesystem::path FindFile(const std::string& path) {
  const std::filesystem::path base = Resources::ContentDirectory() / path;
  std::error_code ec;
  // A path with an extension falls through to the loop when no such file exists. The suffix is
  // then appended, not swapped in, so "Audio/v1.2" is tried as "Audio/v1.2.wav".
  if (base.has_extension() && std::filesystem::is_regular_file(base, ec)) return base;
  for (const char* ext : {".wav", ".ogg"}) {
    std::filesystem::path candidate = base;
    candidate += ext;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

// The length of WAV data from its header, for silent clips; 0 when it cannot be read. Closes `stream`.
float WavLength(SDL_RWops* stream) {
  if (stream == nullptr) return 0;
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (SDL_LoadWAV_RW(stream, 1, &spec, &buffer, &bytes) == nullptr) return 0;
  SDL_FreeWAV(buffer);
  // A frame is one sample for every channel: 16-bit stereo gives 16 / 8 * 2 = 4 bytes, so 176400
  // bytes at 44100 Hz last 1 second.
  const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
  return frameBytes > 0 && spec.freq > 0 ? static_cast<float>(bytes) / frameBytes / spec.freq : 0;
}

float ChunkLength(const Mix_Chunk* chunk) {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  // SDL_mixer converts samples to the device's format when it loads them, so the length follows
  // from the device's spec and not from the file's.
  if (Mix_QuerySpec(&freq, &format, &channels) == 0) return 0;
  const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  return frameBytes > 0 && freq > 0 ? static_cast<float>(chunk->alen) / frameBytes / freq : 0;
}

}  // namespace

AudioClipPtr AudioClip::Load(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  if (Missing().contains(path)) return nullptr;
  AudioClipPtr clip;
  if (!IsSafePath(path)) {
    Log::Error("AudioClip: bad resource path \"", path, "\"");
  } else if (const std::filesystem::path file = FindFile(path); file.empty()) {
    Log::Error("AudioClip: no clip at \"", path, "\"");
  } else {
    clip = LoadFile(file, std::filesystem::path(path).stem().string());
  }
  if (clip == nullptr) {
    // Decoding failures are remembered too. A file added or repaired later is not noticed until
    // ClearCache.
    Missing().insert(path);
    return nullptr;
  }
  cache.emplace(path, clip);
  return clip;
}

AudioClipPtr AudioClip::LoadFile(const std::filesystem::path& file, const std::string& name) {
  std::error_code ec;
  // Without a device, Decode makes a silent clip even from a stream that cannot be opened, so a
  // missing file has to be caught here.
  if (!std::filesystem::is_regular_file(file, ec)) {
    Log::Error("AudioClip: no file ", file.string());
    return nullptr;
  }
  return Decode([&file] { return SDL_RWFromFile(file.c_str(), "rb"); }, name, file.string());
}

AudioClipPtr AudioClip::LoadMemory(std::span<const uint8_t> bytes, const std::string& name) {
  // SDL takes the size as an int, so anything larger must be refused before the cast below.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
    Log::Error("AudioClip: no sound in the data of ", name);
    return nullptr;
  }
  return Decode([bytes] { return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())); }, name,
                "the data of " + name);
}

AudioClipPtr AudioClip::Decode(const std::function<SDL_RWops*()>& open, const std::string& name,
                               const std::string& source) {
  // A clip made here has no samples and stays silent even if a device opens later. Its generation
  // 0 matches no open device, as the first successful opening counts as 1.
  if (!AudioMixer::Open()) return AudioClipPtr(new AudioClip(name, nullptr, WavLength(open()), 0));
  SDL_RWops* stream = open();
  // The stream is closed here, not by the decoder: it leaks it when the data is no sound it knows.
  Mix_Chunk* chunk = stream != nullptr ? Mix_LoadWAV_RW(stream, 0) : nullptr;
  if (stream != nullptr) SDL_RWclose(stream);
  if (chunk == nullptr) {
    Log::Error("AudioClip: cannot decode ", source, ": ", Mix_GetError());
    return nullptr;
  }
  return AudioClipPtr(new AudioClip(name, chunk, ChunkLength(chunk), AudioMixer::generation()));
}

void AudioClip::ClearCache() {
  Cache().clear();
  Missing().clear();
}

size_t AudioClip::CacheSize() {
  return Cache().size();
}

AudioClip::~AudioClip() {
  if (chunk_ == nullptr) return;
  // Channels still playing the samples must let go of them first; a closed device has none.
  if (AudioMixer::IsOpen() && generation_ == AudioMixer::generation()) AudioMixer::StopChunk(chunk_);
  Mix_FreeChunk(chunk_);
}

Mix_Chunk* AudioClip::chunk() const {
  // A clip decoded at generation 1 gives null once the device has been closed and opened again,
  // when the counter stands at 2. It has to be loaded anew to be heard.
  return AudioMixer::IsOpen() && generation_ == AudioMixer::generation() ? chunk_ : nullptr;
}

}  // namespace engine
