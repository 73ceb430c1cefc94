#include "client/login/LoginModule.h"

#include <string>

#include "client/Client.h"
#include "client/GameClientDefines.h"
#include "client/native/NativeModule.h"

namespace PelPlugin {

void LoginModule::Init(std::function<void()> cb) {
  logoutListener_ =
      std::make_shared<const NativeCallback>([this](Data::Json::JObjectRef data) { DoLogout(data); });
  if (Client::Ins && Client::Ins->Native) {
    Client::Ins->Native->RegisterEvent(std::string(GameClient::Defines::LogoutEvent), logoutListener_);
  }
  cb();
}

void LoginModule::Destroy() {
  // The native module's tables go with the client too; this keeps the listener from outliving us
  // when they do not.
  if (Client::Ins && Client::Ins->Native) {
    Client::Ins->Native->RemoveEvent(std::string(GameClient::Defines::LogoutEvent), logoutListener_);
  }
}

void LoginModule::DoLogout(const Data::Json::JObjectRef& /*data*/) {}

}  // namespace PelPlugin
