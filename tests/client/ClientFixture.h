#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/Client.h"
#include "client/native/NativeModule.h"
#include "engine/core/GameObject.h"
#include "tests/client/RecordingPlugin.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace PelPlugin::test {

// A fresh engine with a data directory and its preference store, the build's own settings and
// content, and no client. With UseRecordingPlugin the native bridge talks to a RecordingPlugin
// whose calls land in `calls`; otherwise it uses the back end the build settings choose.
class ClientFixture : public support::EngineFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  RecordingPlugin& UseRecordingPlugin();
  // A client made and initialised as the start-up does.
  Client* StartClient(std::function<void()> cb = {});
  // A client on the recording plug-in, initialised: the plug-in has answered "init", and the
  // calls of the start are cleared from `calls`.
  Client* StartInitialisedClient();
  // Presses and releases the pointer over the middle of `object` (a UI object on a canvas), a
  // frame each, through the engine's input; the scene needs an event system.
  static void TapOn(engine::GameObject* object);

  support::TempDir dataDir{"bombclear-client"};
  std::vector<std::string> calls;
  RecordingPlugin* plugin = nullptr;
};

}  // namespace PelPlugin::test
