#pragma once

#include "client/BaseModule.h"
#include "client/native/NativeDelegate.h"
#include "foundation/json/JObject.h"

namespace PelPlugin {

// Login (module 5). Its Init subscribes to the plug-in's logout event and completes. The login
// operations and the publisher's accounts come with the account services.
class LoginModule final : public BaseModule {
 public:
  // The login data of the current player: the "LoginData" of the plug-in's init answer, or empty.
  Data::Json::JObjectRef LoginData;

  void Init(std::function<void()> cb) override;
  void Ready() override {}
  void Destroy() override;

  // The handler of the plug-in's logout event; nothing in this game acts on a logout.
  void DoLogout(const Data::Json::JObjectRef& data);

 private:
  NativeEventListener logoutListener_;
};

}  // namespace PelPlugin
