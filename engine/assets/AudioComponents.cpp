// The audio component types as templates name them.
#include "engine/assets/AudioComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioComponents() {
  // "clip" is a resource path ("Audio/button"); a missing clip is logged by the loader and leaves
  // the source without one.
  ComponentRegistry::Register<AudioSource>("AudioSource", [](AudioSource& source, TemplateFields& f) {
    if (f.Has("clip")) source.SetClip(AudioClip::Load(f.String("clip")));
    source.SetVolume(f.Float("volume", source.volume()));
    source.SetMute(f.Bool("mute", source.mute()));
    source.SetLoop(f.Bool("loop", source.loop()));
    source.SetPlayOnAwake(f.Bool("playOnAwake", source.playOnAwake()));
  });
}

}  // namespace engine
