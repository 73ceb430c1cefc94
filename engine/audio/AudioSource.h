#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays clips on an object. Its own clip (Play, Stop, Pause, UnPause, isPlaying) plays one at a
// time and may loop; one-shots (PlayOneShot) play on top of it and of each other, so several can be
// heard at once. Volume and mute apply to everything the source is playing, at once and to what it
// plays later; a muted source keeps playing, unheard. Disabling or destroying the source stops its
// sounds. Without an audio device every call keeps the source's state and nothing sounds.
class AudioSource final : public ComponentOf<AudioSource> {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);

  const AudioClipPtr& clip() const { return clip_; }
  void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  // Starts the source's clip from its beginning, stopping it first if it was playing.
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  // Holds the clip and every one-shot where they are; UnPause goes on from there.
  void Pause();
  void UnPause();
  // Plays `clip` once over whatever the source is playing, at volume × `volumeScale`.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);

  // The source's own clip is playing (not paused, not finished).
  bool isPlaying() const;
  // The sounds of this source that are still going: its clip and its one-shots.
  int playingVoiceCount() const;
  // The volumes those sounds are mixed at (its clip first), 0 for each while muted.
  std::vector<float> heardVolumes() const;

 protected:
  void OnEnable() override;  // plays the clip when playOnAwake is set
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct OneShot {
    uint64_t voice;
    float volumeScale;
    AudioClipPtr clip;  // kept alive while it plays
  };

  float EffectiveVolume(float scale) const { return mute_ ? 0 : volume_ * scale; }
  void ApplyVolume();
  void Prune();

  AudioClipPtr clip_;
  float volume_ = 1;
  bool mute_ = false;
  bool loop_ = false;
  bool playOnAwake_ = false;

  uint64_t mainVoice_ = 0;
  AudioClipPtr playing_;  // the clip mainVoice_ plays
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
