#include "screens/audio/AudioPlayer.h"

#include "board/Defines.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/update/UResources.h"

namespace bombclear {
namespace {

// A volume is a fraction; a stored value out of range (or not a number) is taken as its nearest.
float ToVolume(float value) {
  return value > 0 ? engine::Clamp(value, 0, 1) : 0;
}

}  // namespace

void AudioPlayer::Awake() {
  engine::AudioSource* source = GetComponent<engine::AudioSource>();
  if (source == nullptr) source = gameObject().AddComponent<engine::AudioSource>();
  _source = source;
  _vol = ToVolume(engine::PlayerPrefs::GetFloat(saveKey, defalutVol));
  source->SetVolume(_vol);
}

void AudioPlayer::SetVol(float value) {
  _vol = ToVolume(value);
  if (_source) _source->SetVolume(_vol);
  engine::PlayerPrefs::SetFloat(saveKey, _vol);
}

void AudioPlayer::Play(const std::string& clipPath) {
  // Through the asset loader, so that a downloaded bundle replaces a packaged sound.
  using PelPlugin::Update::AssetType;
  const PelPlugin::Update::AssetPtr asset =
      PelPlugin::Update::UResources::Load(clipPath, AssetType::AudioClip);
  Play(asset ? asset->clip : nullptr);
}

void AudioPlayer::Play(const engine::AudioClipPtr& clip) {
  if (!Defines::Sound_On() || clip == nullptr || !(_vol > 0) || !_source) return;
  if (!_source->loop()) {
    _source->PlayOneShot(clip);
    return;
  }
  _source->Stop();
  _source->SetClip(clip);
  _source->Play();
}

}  // namespace bombclear
