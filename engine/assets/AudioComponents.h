#pragma once

namespace engine {

// Registers the audio component types templates may name ("AudioSource").
void RegisterAudioComponents();

}  // namespace engine
