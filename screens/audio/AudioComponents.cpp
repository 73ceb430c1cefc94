/*
 * Binds the audio components' type names to functions that fill their fields from a template.
 * Plain values are read at once, while the manager's player is resolved through a callback that
 * receives the referenced object.
 */
#include "screens/audio/AudioComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "screens/audio/AudioManager.h"
#include "screens/audio/AudioPlayer.h"
#include "screens/audio/AutoAudioBtn.h"
#include "screens/audio/PlaySfxOnEnable.h"

namespace bombclear {

void RegisterAudioComponents() {
  using engine::ComponentRegistry;
  using engine::TemplateFields;
  engine::ComponentRegistry::RegisterEngineTypes();  // the audio source the players need
  ComponentRegistry::Register<AudioManager>("AudioManager", [](AudioManager& manager, TemplateFields& f) {
    // The field is optional: without it MusicPlayer keeps its value and no error is logged.
    if (!f.Has("MusicPlayer")) return;
    // Copied into the callback so that the error line can name the template without using `f`.
    const std::string path = f.templatePath();
    f.Reference("MusicPlayer", [&manager, path](engine::GameObject* object) {
      manager.MusicPlayer = object->GetComponent<AudioPlayer>();
      if (!manager.MusicPlayer) engine::Log::Error("template ", path, ": MusicPlayer has no AudioPlayer");
    });
  });
  ComponentRegistry::Register<AudioPlayer>("AudioPlayer", [](AudioPlayer& player, TemplateFields& f) {
    // The current value serves as the fallback, so a template without "saveKey" keeps "Vol" and
    // one without "defalutVol" keeps 1.
    player.saveKey = f.String("saveKey", player.saveKey);
    player.defalutVol = f.Float("defalutVol", player.defalutVol);
  });
  ComponentRegistry::Register<AutoAudioBtn>("AutoAudioBtn", [](AutoAudioBtn& button, TemplateFields& f) {
    button.AudioClipPath = f.String("AudioClipPath", button.AudioClipPath);
  });
  ComponentRegistry::Register<PlaySfxOnEnable>(
      "PlaySfxOnEnable",
      [](PlaySfxOnEnable& sfx, TemplateFields& f) { sfx.clip = f.String("clip", sfx.clip); });
}

}  // namespace bombclear
