#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "client/BaseModule.h"
#include "client/ClientConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace PelPlugin {

class NativeModule;
class EventModule;
class AdsModule;
class AnalytcsModule;
class LoginModule;
class IAPModule;
class NotificationModule;

// The root of the client layer: one object named "Client", kept across scene loads, that loads
// the build configuration when it is made, creates the platform modules in a fixed order,
// initialises them one after the other, then tells them all that the client is ready. It forwards
// the application's pause and resume to analytics and notifications once it is initialised, and
// restarts the whole game on request.
//
// Callers reach everything through `Ins`, which is empty while there is no client (tests run
// screens without one), and check the module they use: modules exist from Init on.
class Client final : public engine::ComponentOf<Client> {
 public:
  static constexpr std::string_view OBJECT_NAME = "Client";
  // The scene loaded afresh by RestartGame.
  static constexpr std::string_view MAIN_SCENE = "Gaming";

  static inline engine::Ref<Client> Ins;

  // Makes the object "Client", keeps it across loads, attaches a client to it (which loads
  // Config.json at once) and publishes it in Ins. It does not look for an existing client.
  static Client* Create();
  // A client exists and has finished initialising.
  static bool IsInited();

  // Creates the modules and runs their initialisation chain; `cb` (may be empty) is called once
  // every module is initialised and readied, just before IsInited turns true. Runs once per client.
  void Init(std::function<void()> cb = {});
  // Destroys every root object of the loaded scenes (not those kept across loads), then the
  // client, then loads "Gaming" afresh. The work is done at the end of the current frame, so the
  // caller (a button of a screen that is about to go) returns first. A second request before that
  // (the client is on its way out already) changes nothing.
  void RestartGame();
  // Destroys the client's object at the end of the frame.
  void Destroy();

  bool Inited = false;
  std::vector<std::shared_ptr<BaseModule>> modList;
  std::shared_ptr<ClientConfig> Config;
  std::shared_ptr<NativeModule> Native;
  std::shared_ptr<EventModule> Event;
  std::shared_ptr<AdsModule> Ads;
  std::shared_ptr<AnalytcsModule> Analytcs;
  std::shared_ptr<LoginModule> Login;
  std::shared_ptr<IAPModule> IAP;
  std::shared_ptr<NotificationModule> Notification;  // all null until Init has created them

  // Creates a module of type T (or of the concrete type C, a subclass of T), stores it in `mod` and
  // appends it to modList.
  template <typename T, typename C = T>
  void AddModule(std::shared_ptr<T>& mod) {
    auto made = std::make_shared<C>();
    mod = made;
    modList.push_back(made);
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnApplicationPause(bool paused);

  engine::Application::ListenerId pauseListener_ = 0;
};

}  // namespace PelPlugin
