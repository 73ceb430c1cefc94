#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

// A mono 16-bit WAV file of `seconds` of a quiet tone.
void WriteWav(const std::filesystem::path& file, float seconds, int rate = 22050) {
  const auto frames = static_cast<uint32_t>(seconds * static_cast<float>(rate));
  std::vector<int16_t> samples(frames);
  for (uint32_t i = 0; i < frames; ++i) samples[i] = static_cast<int16_t>(500 * std::sin(i * 0.05));
  const uint32_t dataBytes = frames * 2;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

// Audio on SDL's dummy driver: a real device that mixes in real time and outputs nothing. The
// content directory holds a long clip (so it is still playing when a case looks), a short one and
// a file that is no sound at all.
class AudioTest : public support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    OpenWith("dummy");
    WriteWav(content / "Audio/long.wav", 5.0f);
    WriteWav(content / "Audio/short.wav", 0.05f);
    std::ofstream(content / "Audio/broken.wav") << "not a sound";
    Resources::SetContentDirectory(content.Path());
  }
  void TearDown() override {
    AudioMixer::Close();
    Resources::SetContentDirectory({});
    unsetenv("SDL_AUDIODRIVER");
    EngineFixture::TearDown();
  }
  static void OpenWith(const char* driver) {
    AudioMixer::Close();
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  AudioSource* MakeSource() { return GameObject::Create("Speaker")->AddComponent<AudioSource>(); }

  support::TempDir content{"bombclear-audio"};
};

TEST_F(AudioTest, ClipsLoadByResourcePathOnceAndAreCached) {
  AudioClipPtr clip = AudioClip::Load("Audio/long");
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(AudioMixer::IsOpen());
  EXPECT_NE(clip->chunk(), nullptr);
  EXPECT_EQ(clip->name(), "long");
  EXPECT_NEAR(clip->length(), 5.0f, 0.01f);
  EXPECT_EQ(AudioClip::Load("Audio/long"), clip);  // the same clip, not decoded again
  EXPECT_EQ(AudioClip::CacheSize(), 1u);
  // A path that names its extension is taken as it is.
  EXPECT_NE(AudioClip::Load("Audio/short.wav"), nullptr);
  EXPECT_EQ(AudioClip::CacheSize(), 2u);
}

TEST_F(AudioTest, PathsThatNameNoClipGiveNothingWithAnError) {
  const struct {
    const char* path;
    const char* error;
  } cases[] = {
      {"Audio/missing", "no clip at \"Audio/missing\""},
      {"Audio/broken", "cannot decode"},
      {"../Audio/long", "bad resource path"},
      {"/etc/passwd", "bad resource path"},
      {"Audio\\long", "bad resource path"},
      {"", "bad resource path"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(AudioClip::Load(c.path), nullptr) << c.path;
    ASSERT_EQ(log.Errors().size(), 1u) << c.path;
    EXPECT_NE(log.Errors()[0].find(c.error), std::string::npos) << log.Errors()[0];
  }
  EXPECT_EQ(AudioClip::CacheSize(), 0u);
  // Said once: a sound played at every press does not fill the log.
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(AudioClip::Load(c.path), nullptr) << c.path;
    EXPECT_TRUE(log.Errors().empty()) << c.path;
  }
}

TEST_F(AudioTest, TheGameSoundsLoad) {
  Resources::SetContentDirectory({});
  for (const char* path : {"Audio/button", "Audio/ui_keytone", "Audio/game_minebomb"}) {
    AudioClipPtr clip = AudioClip::Load(path);
    ASSERT_NE(clip, nullptr) << path;
    EXPECT_GT(clip->length(), 0.02f) << path;
  }
}

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheSourcesClip) {
  AudioSource* source = MakeSource();
  AudioClipPtr clip = AudioClip::Load("Audio/long");
  source->PlayOneShot(clip);
  source->PlayOneShot(clip);
  EXPECT_EQ(source->playingVoiceCount(), 2);
  EXPECT_FALSE(source->isPlaying());  // one-shots are not the source's own clip

  source->SetClip(clip);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->playingVoiceCount(), 3);
  source->Play();  // starts its clip again instead of adding one
  EXPECT_EQ(source->playingVoiceCount(), 3);

  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->playingVoiceCount(), 3);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());

  source->Stop();
  EXPECT_EQ(source->playingVoiceCount(), 0);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, SourcesOnlyCountTheirOwnSounds) {
  AudioSource* a = MakeSource();
  AudioSource* b = MakeSource();
  AudioClipPtr shortClip = AudioClip::Load("Audio/short");
  AudioClipPtr longClip = AudioClip::Load("Audio/long");
  a->PlayOneShot(shortClip);
  // Once the short sound ends its channel is free; b's sound may take it without counting for a.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (a->playingVoiceCount() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(a->playingVoiceCount(), 0);
  for (int i = 0; i < AudioMixer::kChannels; ++i) b->PlayOneShot(longClip);
  EXPECT_EQ(a->playingVoiceCount(), 0);
  EXPECT_EQ(b->playingVoiceCount(), AudioMixer::kChannels);
  // Every channel busy: a further sound is dropped, nothing breaks.
  a->PlayOneShot(longClip);
  EXPECT_EQ(a->playingVoiceCount(), 0);
}

TEST_F(AudioTest, LoopingClipKeepsPlaying) {
  AudioSource* source = MakeSource();
  source->SetClip(AudioClip::Load("Audio/short"));
  source->SetLoop(true);
  source->Play();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // four times the clip's length
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, VolumeAndMuteApplyToWhatPlaysAndWhatComes) {
  AudioSource* source = MakeSource();
  AudioClipPtr clip = AudioClip::Load("Audio/long");
  source->SetVolume(0.5f);
  source->PlayOneShot(clip, 0.5f);
  EXPECT_EQ(source->heardVolumes(), (std::vector<float>{32 / 128.0f}));

  source->SetMute(true);
  source->PlayOneShot(clip);
  EXPECT_EQ(source->playingVoiceCount(), 2);  // muted sounds play on, unheard
  EXPECT_EQ(source->heardVolumes(), (std::vector<float>{0, 0}));
  EXPECT_FLOAT_EQ(source->volume(), 0.5f);  // mute leaves the volume alone

  source->SetMute(false);
  EXPECT_EQ(source->heardVolumes(), (std::vector<float>{32 / 128.0f, 64 / 128.0f}));
  source->SetVolume(1);
  EXPECT_EQ(source->heardVolumes(), (std::vector<float>{64 / 128.0f, 1}));
}

TEST_F(AudioTest, VolumeIsClampedToZeroToOne) {
  AudioSource* source = MakeSource();
  const struct {
    float set, read;
  } cases[] = {{0.25f, 0.25f}, {1.5f, 1}, {-1, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}, {0, 0}};
  for (const auto& c : cases) {
    source->SetVolume(c.set);
    EXPECT_EQ(source->volume(), c.read) << c.set;
  }
}

TEST_F(AudioTest, DisablingOrDestroyingTheSourceStopsItsSounds) {
  AudioSource* source = MakeSource();
  AudioClipPtr clip = AudioClip::Load("Audio/long");
  source->PlayOneShot(clip);
  source->gameObject().SetActive(false);
  EXPECT_EQ(source->playingVoiceCount(), 0);
  source->PlayOneShot(clip);  // an inactive source plays nothing
  EXPECT_EQ(source->playingVoiceCount(), 0);

  source->gameObject().SetActive(true);
  source->PlayOneShot(clip);
  EXPECT_EQ(source->playingVoiceCount(), 1);
  AudioSource* other = MakeSource();
  GameObject::DestroyImmediate(&source->gameObject());
  for (int i = 0; i < AudioMixer::kChannels; ++i) other->PlayOneShot(clip);
  EXPECT_EQ(other->playingVoiceCount(), AudioMixer::kChannels);  // the destroyed source let its channel go
}

TEST_F(AudioTest, ClipsDroppedFromTheCacheStopOnlyWhenNothingHoldsThem) {
  AudioSource* source = MakeSource();
  source->PlayOneShot(AudioClip::Load("Audio/long"));
  AudioClip::ClearCache();  // the source still holds the clip it plays
  EXPECT_EQ(source->playingVoiceCount(), 1);
}

TEST_F(AudioTest, TemplatesNameTheAudioSource) {
  ComponentRegistry::RegisterEngineTypes();
  auto root = TemplateLoader::LoadText(R"({"name": "Player", "components": [
      {"type": "AudioSource", "clip": "Audio/short", "volume": 0.25, "mute": true, "loop": true}]})",
                                       "Test/Player");
  ASSERT_NE(root, nullptr);
  auto* source = root->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  ASSERT_NE(source->clip(), nullptr);
  EXPECT_EQ(source->clip(), AudioClip::Load("Audio/short"));
  EXPECT_FLOAT_EQ(source->volume(), 0.25f);
  EXPECT_TRUE(source->mute());
  EXPECT_TRUE(source->loop());
}

// No device at all: an audio driver that does not exist stands for a machine without sound.
class SilentAudioTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    OpenWith("no-such-driver");
  }
};

TEST_F(SilentAudioTest, EverythingWorksSilentlyWithAnInfoLine) {
  struct Lines {
    std::vector<std::string> info;
    static void Record(Log::Level level, std::string_view line, void* self) {
      if (level == Log::Level::Info) static_cast<Lines*>(self)->info.emplace_back(line);
    }
  } lines;
  Log::SetQuiet(true);
  Log::SetSink(&Lines::Record, &lines);
  AudioClipPtr clip = AudioClip::Load("Audio/long");
  Log::SetSink(nullptr, nullptr);
  Log::SetQuiet(false);

  EXPECT_FALSE(AudioMixer::IsOpen());
  ASSERT_EQ(lines.info.size(), 1u);
  EXPECT_EQ(lines.info[0].rfind("audio: no audio device (", 0), 0u) << lines.info[0];
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->chunk(), nullptr);
  EXPECT_NEAR(clip->length(), 5.0f, 0.01f);  // read from the file's header
  EXPECT_EQ(AudioClip::Load("Audio/long"), clip);
  {
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("Audio/missing"), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
  }

  AudioSource* source = MakeSource();
  source->SetClip(clip);
  source->SetLoop(true);
  source->Play();
  source->PlayOneShot(clip);
  source->SetMute(true);
  source->SetVolume(0.5f);
  source->Pause();
  source->UnPause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->playingVoiceCount(), 0);
  EXPECT_TRUE(source->mute());
  EXPECT_FLOAT_EQ(source->volume(), 0.5f);
  source->Stop();

  // The device is tried once: later sounds do not try (and log) again.
  Log::SetSink(&Lines::Record, &lines);
  source->PlayOneShot(clip);
  Log::SetSink(nullptr, nullptr);
  EXPECT_EQ(lines.info.size(), 1u);
}

}  // namespace
}  // namespace engine
