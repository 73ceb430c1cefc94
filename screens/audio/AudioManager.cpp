/*
 * Gives callers static access to the effects player through the singleton, so they need no null
 * checks of their own.
 */
#include "screens/audio/AudioManager.h"

#include "engine/core/CloneRemap.h"

namespace bombclear {

void AudioManager::RemapReferences(const engine::CloneMap& map) {
  MusicPlayer = engine::Remap(MusicPlayer, map);
}

void AudioManager::PlayEffect(const std::string& clipPath) {
  if (Ins && Ins->MusicPlayer) Ins->MusicPlayer->Play(clipPath);
}

void AudioManager::SetEffectsMute(bool mute) {
  if (!Ins || !Ins->MusicPlayer) return;
  // Acts on the source alone, so the player's volume stays as it was.
  if (engine::AudioSource* source = Ins->MusicPlayer->Source()) source->SetMute(mute);
}

}  // namespace bombclear
