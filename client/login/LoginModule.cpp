/*
 * Routes each account request to one of two systems: the VeskPass classes when UseVesk is set,
 * otherwise the current client's native module. Neither the choice nor the module pointer is kept;
 * both are read through Client::Ins again on each call. Init creates and registers the logout
 * listener, and Destroy has to run before the module goes, to unregister it.
 */
#include "client/login/LoginModule.h"

#include <string>

#include "client/Client.h"
#include "client/GameClientDefines.h"
#include "client/native/NativeModule.h"
#include "client/vesk/VeskPassUI.h"
#include "engine/core/Log.h"

namespace PelPlugin {
namespace {

bool UseVesk() {
  return Client::Ins && Client::Ins->Config && Client::Ins->Config->UseVesk;
}
std::string VeskAppID() {
  return Client::Ins && Client::Ins->Config ? Client::Ins->Config->VeskAppID : "";
}

NativeModule* Native() {
  return Client::Ins ? Client::Ins->Native.get() : nullptr;
}

}  // namespace

void LoginModule::Init(std::function<void()> cb) {
  // Captures a bare `this`, so the registration must end before the module does. The member keeps
  // the pointer because RemoveEvent is given the same listener again.
  logoutListener_ =
      std::make_shared<const NativeCallback>([this](Data::Json::JObjectRef data) { DoLogout(data); });
  if (NativeModule* native = Native())
    native->RegisterEvent(std::string(GameClient::Defines::LogoutEvent), logoutListener_);
  if (!UseVesk()) {
    cb();
    return;
  }
  VeskPassLogin::SetAppID(VeskAppID());
  // The answer may come after this client is gone (a restart meanwhile): it then finishes nothing.
  std::weak_ptr<LoginModule> self = weak_from_this();
  VeskPassLogin::AutoLogin([self, cb = std::move(cb)](Data::Json::JObjectRef result) {
    const auto module = self.lock();
    if (!module) return;
    // Stored before `cb` runs, so whatever `cb` starts already finds the login data.
    module->LoginData = result;
    cb();
  });
}

void LoginModule::Destroy() {
  // The native module's tables go with the client too; this keeps the listener from outliving us
  // when they do not.
  if (NativeModule* native = Native())
    native->RemoveEvent(std::string(GameClient::Defines::LogoutEvent), logoutListener_);
}

void LoginModule::Login(bool isAuto, LoginCallback cb) {
  if (UseVesk()) {
    VeskPassUI::Show(VeskAppID(), std::move(cb));
    return;
  }
  NativeModule* native = Native();
  if (native == nullptr) {
    engine::Log::Error("[LoginModule] Login without a client's native module");
    // Answered inside the call itself, with null for the missing login.
    if (cb) cb(nullptr);
    return;
  }
  Data::Json::JObjectRef ext = Data::Json::Make<Data::Json::JObject>();
  ext->Add("autoVisitor", isAuto);
  native->Login(ext, std::move(cb));
}

void LoginModule::Logout() {
  if (NativeModule* native = Native()) native->Logout();
}

void LoginModule::OpenUserCenter() {
  if (UseVesk()) {
    VeskPassLogin::SetAppID(VeskAppID());
    VeskPassLogin::OpenUserCenter();
    return;
  }
  if (NativeModule* native = Native()) native->OpenUserCenter();
}

void LoginModule::DoLogout(const Data::Json::JObjectRef& /*data*/) {}

}  // namespace PelPlugin
