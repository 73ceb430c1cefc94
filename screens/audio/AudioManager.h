#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "screens/audio/AudioPlayer.h"
#include "screens/ui/Singleton.h"

namespace bombclear {

// The one audio manager of the main scene, reached as AudioManager::Ins. MusicPlayer, set in the
// scene, plays every sound effect of the game.
class AudioManager : public PelUI::Singleton<AudioManager> {
 public:
  engine::Ref<AudioPlayer> MusicPlayer;

  // For the board's outward calls: a sound effect by resource path, and muting the effects player's
  // source while an advertisement plays. Both do nothing without a manager or a player.
  static void PlayEffect(const std::string& clipPath);
  static void SetEffectsMute(bool mute);

 protected:
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace bombclear
