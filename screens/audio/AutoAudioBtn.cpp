/*
 * Passes the clip path to AudioManager::PlayEffect, silent without a player.
 */
#include "screens/audio/AutoAudioBtn.h"

#include "screens/audio/AudioManager.h"

namespace bombclear {

void AutoAudioBtn::OnPointerClick(engine::PointerEventData&) {
  AudioManager::PlayEffect(AudioClipPath);
}

}  // namespace bombclear
