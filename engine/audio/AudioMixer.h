#pragma once

#include <cstdint>

struct Mix_Chunk;

namespace engine {

// The one audio output of the game: an SDL_mixer device opened on first use, with a fixed set of
// mixing channels. When no device can be opened (a machine without sound, a headless run) the game
// goes on silently: clips still load, sources keep their state, nothing is heard. Main thread only.
//
// Each channel remembers which voice started it, so a source can tell its own sounds from the
// sounds that later reused a channel it had.
class AudioMixer {
 public:
  static constexpr int kChannels = 32;

  // Opens the device unless that was already tried; true when sound can be heard.
  static bool Open();
  // Whether a device is open (false before the first Open and after a failed one).
  static bool IsOpen();
  // Stops every sound, drops the clip cache and closes the device; the next Open tries again.
  static void Close();
  // Counts device openings; a clip made for an earlier device is not played on a later one.
  static uint32_t generation();

  // Starts `chunk` on a free channel, repeating `loops` more times (-1: forever), at `volume` 0..1.
  // Returns the voice (never 0), or 0 when silent or when every channel is busy.
  static uint64_t Play(Mix_Chunk* chunk, int loops, float volume);
  // Whether the voice is still sounding (or paused).
  static bool IsPlaying(uint64_t voice);
  static bool IsPaused(uint64_t voice);
  static void Stop(uint64_t voice);
  static void Pause(uint64_t voice);
  static void Resume(uint64_t voice);
  static void SetVolume(uint64_t voice, float volume);
  // The volume 0..1 the voice is mixed at, or -1 when it is not sounding.
  static float VolumeOf(uint64_t voice);
  // Stops every channel that plays `chunk` (before the chunk is freed).
  static void StopChunk(Mix_Chunk* chunk);
};

}  // namespace engine
