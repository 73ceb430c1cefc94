#include "screens/audio/AutoAudioBtn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "screens/audio/AudioManager.h"

namespace bombclear {

void AutoAudioBtn::Awake() {
  engine::Button* button = GetComponent<engine::Button>();
  if (button == nullptr) {
    engine::Log::Error("AutoAudioBtn: no Button on ", gameObject().name());
    return;
  }
  button_ = button;
  listener_ = button->onClick().AddListener([this] { OnClick(); });
}

void AutoAudioBtn::OnDestroy() {
  if (button_) button_->onClick().RemoveListener(listener_);
}

void AutoAudioBtn::OnClick() {
  if (!isActiveAndEnabled()) return;
  AudioManager* manager = AudioManager::Ins.get();
  if (manager == nullptr || !manager->MusicPlayer) return;
  manager->MusicPlayer->Play(AudioClipPath);
}

}  // namespace bombclear
