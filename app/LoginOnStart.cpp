/*
 * Starts one login as soon as the client can take it. A component on its own object checks for the
 * client at each update, calls the login module once it is there, and then destroys its object.
 * The outcome arrives in a callback that does not depend on that component.
 */
#include "app/LoginOnStart.h"

#include <memory>

#include "client/Client.h"
#include "client/login/LoginModule.h"
#include "client/vesk/VeskPassLogin.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace bombclear::app {
namespace {

using PelPlugin::Client;

class LoginOnStartRunner final : public engine::ComponentOf<LoginOnStartRunner> {
 protected:
  void Update() override {
    if (!Client::IsInited() || !Client::Ins->Login) return;
    // The callback holds the module weakly, so a pending login does not keep it alive; if it has
    // gone by then, the outcome is logged as no login.
    std::weak_ptr<PelPlugin::LoginModule> login = Client::Ins->Login;
    Client::Ins->Login->Login(false, [login](const PelPlugin::Data::Json::JObjectRef& result) {
      const auto module = login.lock();
      if (!result || !module) {
        engine::Log::Info("[LoginOnStart] no login");
        return;
      }
      // The name the player signs in with, never the session's token.
      engine::Log::Info("[LoginOnStart] signed in: ", result["type"]->OptString(), " account ",
                        PelPlugin::VeskPassLogin::Username());
      module->OpenUserCenter();
    });
    engine::GameObject::Destroy(&gameObject());
  }
};

}  // namespace

void LoginOnStart::Start() {
  engine::GameObject* object = engine::GameObject::Create("LoginOnStart(AUTO)");
  engine::GameObject::DontDestroyOnLoad(object);
  object->AddComponent<LoginOnStartRunner>();
}

}  // namespace bombclear::app
