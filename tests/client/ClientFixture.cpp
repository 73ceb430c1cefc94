/*
 * Runs client tests against a temporary data directory and a plugin that records native calls. A
 * test installs the recorder and starts a client, or lets StartInitialisedClient do both and
 * answer the initialisation. The plugin and device id are static state of NativeModule, so they
 * are reset before and after each test.
 */
#include "tests/client/ClientFixture.h"

#include "engine/assets/DataDirectory.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"

namespace PelPlugin::test {

void ClientFixture::SetUp() {
  EngineFixture::SetUp();
  // The log goes where the game keeps it, so the directory's check for secrets reads it too.
  engine::Log::SetFile(dataDir / "bombclear.log");
  engine::DataDirectory::Set(dataDir.Path());
  engine::PlayerPrefs::Open(dataDir / "prefs.db");
  NativeModule::UsePlugin(nullptr);
  NativeModule::ForgetDeviceID();
}

void ClientFixture::TearDown() {
  // The client goes first, while its plugin and the preferences are still in place.
  EngineFixture::TearDown();  // destroys the client and every object
  NativeModule::UsePlugin(nullptr);
  NativeModule::ForgetDeviceID();
  engine::PlayerPrefs::Close();
}

RecordingPlugin& ClientFixture::UseRecordingPlugin() {
  auto recording = std::make_unique<RecordingPlugin>(&calls);
  // NativeModule takes ownership, so this raw pointer is valid until the next UsePlugin call.
  plugin = recording.get();
  NativeModule::UsePlugin(std::move(recording));
  return *plugin;
}

Client* ClientFixture::StartClient(std::function<void()> cb) {
  Client* client = Client::Create();
  client->Init(std::move(cb));
  return client;
}

Client* ClientFixture::StartInitialisedClient() {
  // A recorder the test has already set up is kept.
  if (plugin == nullptr) UseRecordingPlugin();
  Client* client = StartClient();
  // Id 1 is the client's initialisation callback; clearing the calls afterwards hides the start-up
  // traffic from the tests.
  plugin->Answer(1, "{}");
  calls.clear();
  return client;
}

void ClientFixture::TapOn(engine::GameObject* object) {
  ASSERT_NE(object, nullptr);
  engine::Vector2 corners[4];
  object->transform().GetWorldCorners(corners);
  const engine::Canvas* canvas = nullptr;
  for (engine::GameObject* o = object; o != nullptr && canvas == nullptr; o = o->parent())
    canvas = o->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  // Corners 0 and 2 are opposite, so their average is the centre.
  const engine::Vector2 middle = canvas->rootCanvas()->WorldToScreen(
      {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
  for (auto type : {engine::InputEvent::Type::PointerDown, engine::InputEvent::Type::PointerUp}) {
    engine::InputEvent e;
    e.type = type;
    e.position = middle;
    engine::Input::Feed(e);
    // A tick after each event puts press and release in separate frames.
    Tick();
  }
}

}  // namespace PelPlugin::test
