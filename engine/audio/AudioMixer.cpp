/*
 * Owns the single audio device and gives each started sound a voice number. Play takes a free
 * channel and records a fresh number as its owner; the other voice calls search for that number
 * and do nothing, or report not playing, once the sound has ended or its channel was reused. One
 * opening attempt is made, and its result stands until Close resets it.
 */
#include "engine/audio/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {
namespace {

struct State {
  bool tried = false;
  bool open = false;
  uint32_t generation = 0;
  uint64_t nextVoice = 0;
  std::array<uint64_t, AudioMixer::kChannels> owner{};  // the voice each channel last started
};

State& Get() {
  static State state;
  return state;
}

// The channel that plays `voice`, or -1 when it has finished or its channel was reused.
int ChannelOf(uint64_t voice) {
  State& state = Get();
  // 0 marks a channel without an owner, so looking it up would match the first unused channel.
  if (!state.open || voice == 0) return -1;
  for (int c = 0; c < AudioMixer::kChannels; ++c) {
    if (state.owner[c] == voice) return Mix_Playing(c) != 0 ? c : -1;
  }
  return -1;
}

int MixVolume(float volume) {
  // Adding 0.5 before the cut rounds to the nearest step: with a maximum of 128, a volume of 0.3
  // gives 38.4 + 0.5, cut to 38.
  return static_cast<int>(Clamp(volume, 0, 1) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

bool AudioMixer::Open() {
  State& state = Get();
  if (state.tried) return state.open;
  // Set before the attempt, so a failure is remembered as well and later clips do not probe for a
  // device again.
  state.tried = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info("audio: no audio device (", SDL_GetError(), "), sounds are silent");
    return false;
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Info("audio: no audio device (", Mix_GetError(), "), sounds are silent");
    // SDL counts subsystem starts, so the one made above has to be given back when the mixer
    // fails.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(kChannels);
  state.owner.fill(0);
  state.open = true;
  ++state.generation;
  Log::Info("audio: device open (", SDL_GetCurrentAudioDriver(), ")");
  return true;
}

bool AudioMixer::IsOpen() {
  return Get().open;
}

uint32_t AudioMixer::generation() {
  return Get().generation;
}

void AudioMixer::Close() {
  State& state = Get();
  // Comes first, while the device is still open, so that clips freed here can halt their channels.
  // Clips held elsewhere survive, but their chunk() is null from then on.
  AudioClip::ClearCache();
  if (state.open) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  state.open = false;
  state.tried = false;
  // nextVoice is not reset, so a voice number from before the close cannot match a sound started
  // later.
  state.owner.fill(0);
}

uint64_t AudioMixer::Play(Mix_Chunk* chunk, int loops, float volume) {
  State& state = Get();
  if (!state.open || chunk == nullptr) return 0;
  const int channel = Mix_PlayChannel(-1, chunk, loops);
  if (channel < 0 || channel >= kChannels) return 0;  // every channel busy: the sound is dropped
  // A channel keeps the volume last set on it, so each start has to set its own or it would
  // inherit the previous sound's.
  Mix_Volume(channel, MixVolume(volume));
  state.owner[channel] = ++state.nextVoice;
  return state.nextVoice;
}

bool AudioMixer::IsPlaying(uint64_t voice) {
  return ChannelOf(voice) >= 0;
}

bool AudioMixer::IsPaused(uint64_t voice) {
  const int c = ChannelOf(voice);
  return c >= 0 && Mix_Paused(c) != 0;
}

void AudioMixer::Stop(uint64_t voice) {
  if (const int c = ChannelOf(voice); c >= 0) Mix_HaltChannel(c);
}

void AudioMixer::Pause(uint64_t voice) {
  if (const int c = ChannelOf(voice); c >= 0) Mix_Pause(c);
}

void AudioMixer::Resume(uint64_t voice) {
  if (const int c = ChannelOf(voice); c >= 0) Mix_Resume(c);
}

void AudioMixer::SetVolume(uint64_t voice, float volume) {
  if (const int c = ChannelOf(voice); c >= 0) Mix_Volume(c, MixVolume(volume));
}

float AudioMixer::VolumeOf(uint64_t voice) {
  const int c = ChannelOf(voice);
  // Passing -1 reads the volume without changing it. The result is the rounded step, so a volume
  // set to 0.3 comes back as 38 / 128, about 0.297.
  return c >= 0 ? static_cast<float>(Mix_Volume(c, -1)) / MIX_MAX_VOLUME : -1;
}

void AudioMixer::StopChunk(Mix_Chunk* chunk) {
  if (!Get().open || chunk == nullptr) return;
  for (int c = 0; c < kChannels; ++c) {
    // A channel can still report the chunk it played last after finishing; halting it then changes
    // nothing.
    if (Mix_GetChunk(c) == chunk) Mix_HaltChannel(c);
  }
}

}  // namespace engine
