#pragma once

namespace bombclear {

// Registers the audio component types of the screens for templates and scenes: "AudioManager"
// (field "MusicPlayer", the path of the player's object), "AudioPlayer" ("saveKey", "defalutVol"),
// "AutoAudioBtn" ("AudioClipPath") and "PlaySfxOnEnable" ("clip").
void RegisterAudioComponents();

}  // namespace bombclear
