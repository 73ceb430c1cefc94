#include "screens/audio/PlaySfxOnEnable.h"

#include "screens/audio/AudioManager.h"

namespace bombclear {

void PlaySfxOnEnable::OnEnable() {
  // Elements enabled before the audio manager has woken (while the scene loads) stay silent.
  AudioManager* manager = AudioManager::Ins.get();
  if (manager == nullptr || !manager->MusicPlayer) return;
  manager->MusicPlayer->Play(clip);
}

}  // namespace bombclear
