#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace bombclear {

// Plays sound effects through the audio source on its object (one is added if the object has
// none), at a volume kept in the stored preferences under `saveKey`. Every play obeys the sound
// switch of the settings. Muting the source (as the advertising callers do) leaves the switch and
// the stored volume alone.
class AudioPlayer : public engine::ComponentOf<AudioPlayer> {
 public:
  std::string saveKey = "Vol";
  float defalutVol = 1;

  // Loads the clip at the resource path through the asset loader (a downloaded bundle before the
  // packaged sound) and plays it; a path that names no clip plays nothing (and is logged once).
  void Play(const std::string& clipPath);
  // Nothing when the sound switch is off, the clip is absent or the volume is 0. A source that
  // does not loop plays the clip as a one-shot, so effects overlap; a looping one switches to it.
  void Play(const engine::AudioClipPtr& clip);

  float Vol() const { return _vol; }
  // Sets the volume (0..1) of the source and stores it.
  void SetVol(float value);
  engine::AudioSource* Source() const { return _source.get(); }

 protected:
  void Awake() override;

 private:
  float _vol = 1;
  engine::Ref<engine::AudioSource> _source;
};

}  // namespace bombclear
