#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/Defines.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DataDirectory.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Toggle.h"
#include "foundation/update/Bundle.h"
#include "screens/audio/AudioComponents.h"
#include "screens/audio/AudioManager.h"
#include "screens/audio/AudioPlayer.h"
#include "screens/audio/AutoAudioBtn.h"
#include "screens/audio/PlaySfxOnEnable.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FileText.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace bombclear {
namespace {

// The lost-round sound lasts about a second: long enough to still be playing when a case counts.
constexpr const char* kLong = "Audio/game_minebomb";

// A fresh preferences store, the game's packaged sounds, and SDL's dummy audio device.
class AudioManagerTest : public support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::AudioMixer::Close();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::PlayerPrefs::Open(dir / "prefs.db");
  }
  void TearDown() override {
    engine::PlayerPrefs::Close();
    engine::AudioMixer::Close();
    unsetenv("SDL_AUDIODRIVER");
    EngineFixture::TearDown();
  }
  // A player on a new object; `loop` makes its source loop, added before the player wakes.
  static AudioPlayer* MakePlayer(bool loop = false) {
    engine::GameObject* object = engine::GameObject::Create("MusicPlayer");
    object->AddComponent<engine::AudioSource>()->SetLoop(loop);
    return object->AddComponent<AudioPlayer>();
  }
  static AudioManager* MakeManager(AudioPlayer* player) {
    auto* manager = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    manager->MusicPlayer = player;
    return manager;
  }
  // A pointer click on the object, as the event system delivers it: to every click handler on it.
  static void Click(engine::GameObject& object) {
    engine::PointerEventData click;
    engine::EventSystem::Execute<engine::IPointerClickHandler>(&object,
                                                               [&](auto& h) { h.OnPointerClick(click); });
  }

  support::TempDir dir{"bombclear-audio-prefs"};
};

TEST_F(AudioManagerTest, PlayerStartsAtTheStoredVolumeOrItsDefault) {
  const struct {
    const char* name;
    bool stored;
    float storedVol, defaultVol, expected;
  } cases[] = {
      {"nothing stored", false, 0, 1, 1}, {"stored 0.3", true, 0.3f, 1, 0.3f},
      {"stored 0", true, 0, 1, 0},        {"other default", false, 0, 0.5f, 0.5f},
      {"stored above 1", true, 3, 1, 1},
  };
  for (const auto& c : cases) {
    engine::PlayerPrefs::DeleteAll();
    if (c.stored) engine::PlayerPrefs::SetFloat("Vol", c.storedVol);
    engine::GameObject* object = engine::GameObject::Create("Player");
    object->SetActive(false);  // wakes once its fields are set, as a scene object does
    auto* player = object->AddComponent<AudioPlayer>();
    player->defalutVol = c.defaultVol;
    object->SetActive(true);
    ASSERT_NE(player->Source(), nullptr) << c.name;
    EXPECT_FLOAT_EQ(player->Vol(), c.expected) << c.name;
    EXPECT_FLOAT_EQ(player->Source()->volume(), c.expected) << c.name;
  }
}

TEST_F(AudioManagerTest, VolumeWriteSetsTheSourceAndStoresIt) {
  AudioPlayer* player = MakePlayer();
  player->SetVol(0.4f);
  EXPECT_FLOAT_EQ(player->Vol(), 0.4f);
  EXPECT_FLOAT_EQ(player->Source()->volume(), 0.4f);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("Vol", -1), 0.4f);
  EXPECT_FLOAT_EQ(MakePlayer()->Vol(), 0.4f);  // a later player starts there

  player->saveKey = "OtherVol";
  player->SetVol(0.7f);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("OtherVol", -1), 0.7f);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("Vol", -1), 0.4f);
}

TEST_F(AudioManagerTest, PlayObeysTheSoundSwitchTheVolumeAndTheClip) {
  const struct {
    const char* name;
    bool soundOn;
    float vol;
    const char* clip;
    int voices;
  } cases[] = {
      {"switch on", true, 1, kLong, 1},
      {"switch off, full volume", false, 1, kLong, 0},
      {"volume 0", true, 0, kLong, 0},
      {"no such clip", true, 1, "Audio/none", 0},
  };
  for (const auto& c : cases) {
    Defines::SetSound_On(c.soundOn);
    AudioPlayer* player = MakePlayer();
    player->SetVol(c.vol);
    engine::LogCapture log;  // a missing clip is logged, never raised
    player->Play(c.clip);
    EXPECT_EQ(player->Source()->playingVoiceCount(), c.voices) << c.name;
    EXPECT_TRUE(Defines::Sound_On() == c.soundOn) << c.name;
  }
}

TEST_F(AudioManagerTest, TheSwitchIsReadAtEveryPlay) {
  AudioPlayer* player = MakePlayer();
  Defines::SetSound_On(false);
  player->Play(kLong);
  Defines::SetSound_On(true);
  player->Play(kLong);
  EXPECT_EQ(player->Source()->playingVoiceCount(), 1);
}

TEST_F(AudioManagerTest, QuickPressesOverlapOnANonLoopingPlayer) {
  AudioPlayer* player = MakePlayer();
  player->Play(kLong);
  player->Play(kLong);
  EXPECT_EQ(player->Source()->playingVoiceCount(), 2);
  EXPECT_FALSE(player->Source()->isPlaying());
}

TEST_F(AudioManagerTest, ALoopingPlayerSwitchesToTheNewClip) {
  AudioPlayer* player = MakePlayer(/*loop=*/true);
  player->Play("Audio/button");
  player->Play(kLong);
  engine::AudioSource* source = player->Source();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->playingVoiceCount(), 1);
  ASSERT_NE(source->clip(), nullptr);
  EXPECT_EQ(source->clip()->name(), "game_minebomb");
}

TEST_F(AudioManagerTest, AdvertisingMuteSilencesWithoutTouchingTheSwitchOrTheVolume) {
  AudioPlayer* player = MakePlayer();
  player->SetVol(0.5f);
  AudioManager* manager = MakeManager(player);
  ASSERT_EQ(AudioManager::Ins.get(), manager);
  AudioManager::PlayEffect(kLong);
  AudioManager::SetEffectsMute(true);
  AudioManager::PlayEffect(kLong);
  EXPECT_EQ(player->Source()->heardVolumes(), (std::vector<float>{0, 0}));
  EXPECT_TRUE(Defines::Sound_On());
  EXPECT_FLOAT_EQ(player->Vol(), 0.5f);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("Vol", -1), 0.5f);
  AudioManager::SetEffectsMute(false);
  EXPECT_EQ(player->Source()->heardVolumes(), (std::vector<float>{64 / 128.0f, 64 / 128.0f}));
}

// The main scene's audio manager and a screen with a clicking button and an appearing element.
constexpr const char* kScene =
    R"({"name": "Audio", "components": [{"type": "AudioManager", "MusicPlayer": "Player"}],
  "children": [
    {"name": "Player", "components": [{"type": "AudioSource"}, {"type": "AudioPlayer"}]},
    {"name": "Ok", "components": [{"type": "Image"}, {"type": "Button"}, {"type": "AutoAudioBtn", "AudioClipPath": "Audio/game_minebomb"}]},
    {"name": "Star", "active": false, "components": [{"type": "PlaySfxOnEnable", "clip": "Audio/game_minebomb"}]}
  ]})";

TEST_F(AudioManagerTest, ButtonsAndElementsPlayThroughTheManager) {
  RegisterAudioComponents();
  if (!engine::ComponentRegistry::Has("Button"))
    engine::ComponentRegistry::Register<engine::Button>("Button");
  auto sceneTemplate = engine::TemplateLoader::LoadText(kScene, "Test/Audio");
  ASSERT_NE(sceneTemplate, nullptr);
  engine::GameObject* scene = engine::GameObject::Instantiate(*sceneTemplate);
  ASSERT_TRUE(AudioManager::Ins);
  AudioPlayer* player = AudioManager::Ins->MusicPlayer.get();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(&player->gameObject(), scene->Find("Player"));  // the copy's player, not the template's
  engine::AudioSource* source = player->Source();

  Click(*scene->Find("Ok"));
  EXPECT_EQ(source->playingVoiceCount(), 1);
  engine::GameObject* star = scene->Find("Star");
  star->SetActive(true);
  EXPECT_EQ(source->playingVoiceCount(), 2);
  star->SetActive(false);
  star->SetActive(true);  // every time it is enabled
  EXPECT_EQ(source->playingVoiceCount(), 3);

  // A copied button plays once per click, for itself only.
  engine::GameObject* copy = engine::GameObject::Instantiate(*scene->Find("Ok"), scene);
  Click(*copy);
  EXPECT_EQ(source->playingVoiceCount(), 4);

  Defines::SetSound_On(false);
  Click(*scene->Find("Ok"));
  star->SetActive(false);
  star->SetActive(true);
  EXPECT_EQ(source->playingVoiceCount(), 4);
}

// The sound follows the pointer's click on the object, whatever widget it is on, and only that:
// a button's click event raised by code stays silent.
TEST_F(AudioManagerTest, ButtonSoundFollowsThePointerClickOnItsObject) {
  AudioPlayer* player = MakePlayer();
  MakeManager(player);
  engine::GameObject* toggle = engine::GameObject::Create("Toggle");
  toggle->AddComponent<engine::Toggle>();
  toggle->AddComponent<AutoAudioBtn>()->AudioClipPath = kLong;
  engine::GameObject* button = engine::GameObject::Create("Button");
  button->AddComponent<engine::Button>()->SetInteractable(false);
  button->AddComponent<AutoAudioBtn>()->AudioClipPath = kLong;
  engine::GameObject* bare = engine::GameObject::Create("Image");
  bare->AddComponent<AutoAudioBtn>()->AudioClipPath = kLong;

  Click(*toggle);
  EXPECT_TRUE(toggle->GetComponent<engine::Toggle>()->isOn());
  EXPECT_EQ(player->Source()->playingVoiceCount(), 1);
  Click(*button);  // a click on a button that takes none is still a click on the object
  EXPECT_EQ(player->Source()->playingVoiceCount(), 2);
  Click(*bare);
  EXPECT_EQ(player->Source()->playingVoiceCount(), 3);
  button->GetComponent<engine::Button>()->onClick().Invoke();
  EXPECT_EQ(player->Source()->playingVoiceCount(), 3);
}

TEST_F(AudioManagerTest, AClipPathThatNamesNoClipIsLoggedOnce) {
  AudioPlayer* player = MakePlayer();
  engine::LogCapture log;
  for (int press = 0; press < 3; ++press) player->Play("Audio/ui_keytone_missing");
  EXPECT_EQ(player->Source()->playingVoiceCount(), 0);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("Audio/ui_keytone_missing"), std::string::npos) << log.Errors()[0];
}

// Sounds come through the asset loader: a downloaded bundle "Audio_!_button" holding the bytes
// entry "button" replaces the packaged button sound (0.07 s) with its own (here the 1.1 s one).
TEST_F(AudioManagerTest, ADownloadedBundleReplacesAPackagedSound) {
  support::TempDir data{"bombclear-audio-data"};
  const std::filesystem::path previousDataDir = engine::DataDirectory::Get();
  engine::DataDirectory::Set(data.Path());
  const std::string wav =
      support::ReadFile(engine::Resources::ContentDirectory() / "Audio/game_minebomb.wav");
  ASSERT_FALSE(wav.empty());
  PelPlugin::Update::Bundle bundle;
  ASSERT_TRUE(bundle.Add(PelPlugin::Update::BundleEntryKind::Bytes, "button", wav));
  std::filesystem::create_directories(data / "Update");
  const std::vector<uint8_t> bytes = bundle.Write();
  std::ofstream(data / "Update" / "Audio_!_button", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

  AudioPlayer* player = MakePlayer(/*loop=*/true);  // a looping source shows which clip played
  player->Play("Audio/button");
  ASSERT_NE(player->Source()->clip(), nullptr);
  EXPECT_NEAR(player->Source()->clip()->length(), 1.1f, 0.01f);
  player->Play("Audio/ui_keytone");  // nothing downloaded for this one: the packaged sound
  ASSERT_NE(player->Source()->clip(), nullptr);
  EXPECT_NEAR(player->Source()->clip()->length(), 0.09f, 0.01f);
  ResetEngine();  // the loader goes with the persistent scene, before its directory does
  if (!previousDataDir.empty()) engine::DataDirectory::Set(previousDataDir);
}

TEST_F(AudioManagerTest, TheDefaultButtonClipIsTheButtonSound) {
  EXPECT_EQ(AutoAudioBtn().AudioClipPath, "Audio/button");
  AudioPlayer* player = MakePlayer(/*loop=*/true);  // a looping source shows which clip played
  MakeManager(player);
  engine::GameObject* object = engine::GameObject::Create("Button");
  object->AddComponent<engine::Button>();
  object->AddComponent<AutoAudioBtn>();
  Click(*object);
  ASSERT_NE(player->Source()->clip(), nullptr);
  EXPECT_EQ(player->Source()->clip()->name(), "button");
}

}  // namespace
}  // namespace bombclear
