/*
 * Starts, stops and re-levels mixer voices for one object, known here by number, with 0 for no
 * voice. Play keeps a single main voice, PlayOneShot appends to a list, and most other calls go
 * over both. SetVolume and SetMute end in ApplyVolume so that running voices follow. A voice that
 * ends by itself stays recorded until Prune, Play or Stop clears it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Math.h"

namespace engine {

// A copy takes the settings, never the sounds the original is playing.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      clip_(other.clip_),
      volume_(other.volume_),
      mute_(other.mute_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_) {}

void AudioSource::SetVolume(float volume) {
  volume_ = volume >= 0 ? Clamp(volume, 0, 1) : 0;  // NaN too
  ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  ApplyVolume();
}

// Works from volume_ and each shot's own scale, not from the level now in the mixer, so unmuting
// restores it: volume 0.5 and scale 0.5 give 0.25, then 0 while muted, then 0.25 again.
void AudioSource::ApplyVolume() {
  AudioMixer::SetVolume(mainVoice_, EffectiveVolume(1));
  for (const OneShot& shot : oneShots_) AudioMixer::SetVolume(shot.voice, EffectiveVolume(shot.volumeScale));
}

void AudioSource::Prune() {
  if (mainVoice_ != 0 && !AudioMixer::IsPlaying(mainVoice_)) {
    mainVoice_ = 0;
    playing_.reset();
  }
  std::erase_if(oneShots_, [](const OneShot& shot) { return !AudioMixer::IsPlaying(shot.voice); });
}

void AudioSource::Play() {
  // Stopped before playing_ lets go of the clip the voice plays, and also when the checks below
  // keep a new voice from starting.
  AudioMixer::Stop(mainVoice_);
  mainVoice_ = 0;
  playing_.reset();
  if (clip_ == nullptr || !isActiveAndEnabled()) return;
  AudioMixer::Open();
  mainVoice_ = AudioMixer::Play(clip_->chunk(), loop_ ? -1 : 0, EffectiveVolume(1));
  // A reference of its own, so SetClip during play does not drop the clip being heard.
  if (mainVoice_ != 0) playing_ = clip_;
}

void AudioSource::Stop() {
  AudioMixer::Stop(mainVoice_);
  for (const OneShot& shot : oneShots_) AudioMixer::Stop(shot.voice);
  mainVoice_ = 0;
  playing_.reset();
  oneShots_.clear();
}

void AudioSource::Pause() {
  AudioMixer::Pause(mainVoice_);
  for (const OneShot& shot : oneShots_) AudioMixer::Pause(shot.voice);
}

void AudioSource::UnPause() {
  AudioMixer::Resume(mainVoice_);
  for (const OneShot& shot : oneShots_) AudioMixer::Resume(shot.voice);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (clip == nullptr || !isActiveAndEnabled()) return;
  // Drops finished shots before adding one, so the list does not grow with every shot ever played.
  Prune();
  AudioMixer::Open();
  const float scale = volumeScale >= 0 ? volumeScale : 0;
  const uint64_t voice = AudioMixer::Play(clip->chunk(), 0, EffectiveVolume(scale));
  if (voice != 0) oneShots_.push_back({voice, scale, clip});
}

bool AudioSource::isPlaying() const {
  return AudioMixer::IsPlaying(mainVoice_) && !AudioMixer::IsPaused(mainVoice_);
}

int AudioSource::playingVoiceCount() const {
  int count = AudioMixer::IsPlaying(mainVoice_) ? 1 : 0;
  for (const OneShot& shot : oneShots_) count += AudioMixer::IsPlaying(shot.voice) ? 1 : 0;
  return count;
}

std::vector<float> AudioSource::heardVolumes() const {
  std::vector<float> volumes;
  if (const float v = AudioMixer::VolumeOf(mainVoice_); v >= 0) volumes.push_back(v);
  for (const OneShot& shot : oneShots_) {
    if (const float v = AudioMixer::VolumeOf(shot.voice); v >= 0) volumes.push_back(v);
  }
  return volumes;
}

void AudioSource::OnEnable() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
}

}  // namespace engine
