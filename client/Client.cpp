/*
 * Builds the client object, brings its modules up one at a time and takes them down again. Create
 * attaches the component and publishes it in Ins; Init then fills modList and walks it
 * asynchronously, and Inited turns true only at the end of that chain. Pause events are ignored
 * until then, because the handlers use module pointers that Init creates. RestartGame destroys the
 * scenes and the client first and loads the main scene from a frame hook that outlives both.
 */
#include "client/Client.h"

#include <string>

#include "client/AsyncExt.h"
#include "client/EventModule.h"
#include "client/ads/AdsModule.h"
#include "client/analytics/AnalytcsModule.h"
#include "client/iap/IAPModule.h"
#include "client/login/LoginModule.h"
#include "client/native/NativeModule.h"
#include "client/notification/NotificationModule.h"
#include "engine/core/Frame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace PelPlugin {

Client* Client::Create() {
  engine::GameObject* object = engine::GameObject::Create(std::string(OBJECT_NAME));
  engine::GameObject::DontDestroyOnLoad(object);
  Client* client = object->AddComponent<Client>();
  Ins = client;
  return client;
}

bool Client::IsInited() {
  Client* client = Ins.get();
  return client != nullptr && client->Inited;
}

void Client::Awake() {
  Config = ClientConfig::Load();
  // The listener captures a bare this, so OnDestroy has to remove it.
  pauseListener_ = engine::Application::AddPauseListener([this](bool paused) { OnApplicationPause(paused); });
}

void Client::Init(std::function<void()> cb) {
  // A repeated call returns without ever running its cb.
  if (!modList.empty()) {
    engine::Log::Error("[Client] Init called a second time; the modules exist already");
    return;
  }
  engine::Log::Info("客户端开始初始化");
  // This order is also the order of Init, Ready and Destroy. All the modules exist before the
  // first Init runs, but those further down are not initialised yet.
  AddModule(Native);
  AddModule(Event);
  AddModule(Ads);
  AddModule(Analytcs);
  AddModule(Login);
  AddModule(IAP);
  AddModule(Notification);

  // A module may complete after the client is gone (a restart while the plug-in has not answered):
  // the chain then stops there.
  engine::Ref<Client> self(this);
  AsyncExt::ForEachAsync<std::shared_ptr<BaseModule>>(
      modList,
      [self](const std::shared_ptr<BaseModule>& module, std::function<void()> next) {
        if (self) module->Init(std::move(next));
      },
      [self, cb = std::move(cb)] {
        if (!self) return;
        for (const auto& module : self->modList) module->Ready();
        engine::Log::Info("客户端初始化结束");
        if (cb) cb();
        // Set after cb, so IsInited is still false inside cb and inside each Ready. The reference
        // is tested again because cb runs the caller's code.
        if (self) self->Inited = true;
      });
}

void Client::OnApplicationPause(bool paused) {
  // IsInited asks about the client in Ins; the second test makes sure that it is this one, whose
  // modules are used below.
  if (!IsInited() || Ins.get() != this) return;
  if (paused) {
    Analytcs->OnEnd();
    Notification->Register();
  } else {
    Analytcs->OnStart();
    Notification->Clean();
  }
}

void Client::RestartGame() {
  if (gameObject().destroyRequested()) return;
  for (engine::Scene* scene : engine::SceneManager::LoadedScenes()) {
    if (scene == &engine::SceneManager::PersistentScene()) continue;
    for (const auto& root : scene->roots()) engine::GameObject::Destroy(root.get());
  }
  Destroy();
  // After this frame's destruction, which is when the objects above go.
  auto hook = std::make_shared<engine::Frame::HookId>();
  *hook = engine::Frame::AddHook(engine::Frame::Phase::Render, [hook] {
    // Removes itself first so that the scene loads once. The id sits in shared storage because the
    // lambda is built before AddHook returns it.
    engine::Frame::RemoveHook(*hook);
    if (!engine::SceneManager::LoadScene(std::string(MAIN_SCENE))) {
      engine::Log::Error("[Client] RestartGame: there is no scene \"", MAIN_SCENE, "\" to load");
    }
  });
}

void Client::Destroy() {
  engine::GameObject::Destroy(&gameObject());
}

void Client::OnDestroy() {
  engine::Application::RemovePauseListener(pauseListener_);
  for (const auto& module : modList) module->Destroy();
  // A newer client already published in Ins is left in place.
  if (Ins.get() == this || !Ins) Ins.reset();
}

}  // namespace PelPlugin
