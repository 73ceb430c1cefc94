#include "tests/client/ClientFixture.h"

#include "engine/assets/DataDirectory.h"
#include "engine/prefs/PlayerPrefs.h"

namespace PelPlugin::test {

void ClientFixture::SetUp() {
  EngineFixture::SetUp();
  engine::DataDirectory::Set(dataDir.Path());
  engine::PlayerPrefs::Open(dataDir / "prefs.db");
  NativeModule::UsePlugin(nullptr);
  NativeModule::ForgetDeviceID();
}

void ClientFixture::TearDown() {
  EngineFixture::TearDown();  // destroys the client and every object
  NativeModule::UsePlugin(nullptr);
  NativeModule::ForgetDeviceID();
  engine::PlayerPrefs::Close();
}

RecordingPlugin& ClientFixture::UseRecordingPlugin() {
  auto recording = std::make_unique<RecordingPlugin>(&calls);
  plugin = recording.get();
  NativeModule::UsePlugin(std::move(recording));
  return *plugin;
}

Client* ClientFixture::StartClient(std::function<void()> cb) {
  Client* client = Client::Create();
  client->Init(std::move(cb));
  return client;
}

}  // namespace PelPlugin::test
