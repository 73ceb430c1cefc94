#pragma once

#include <memory>

#include "client/BaseModule.h"
#include "client/native/NativeDelegate.h"
#include "client/vesk/VeskPassLogin.h"
#include "foundation/json/JObject.h"

namespace PelPlugin {

// Login (module 5): one way to sign the player in, whichever account system the build uses. With
// the publisher's accounts (the native configuration's UseVesk) Init signs in automatically with
// the stored credentials and completes once that login has answered (or timed out); login opens
// the account dialog and the user centre is the publisher's page. Otherwise login, logout and the
// user centre are the plug-in's.
class LoginModule final : public BaseModule, public std::enable_shared_from_this<LoginModule> {
 public:
  // The login data of the current player: the "LoginData" of the plug-in's init answer, replaced
  // with the publisher's accounts by the result of the automatic login (empty when it signed in no
  // one).
  Data::Json::JObjectRef LoginData;

  void Init(std::function<void()> cb) override;
  void Ready() override {}
  void Destroy() override;

  // With the publisher's accounts the account dialog (`isAuto` is not used there); otherwise the
  // plug-in's login with {"autoVisitor": isAuto}, its answer handed to `cb` unchanged.
  void Login(bool isAuto, LoginCallback cb);
  void Logout();
  void OpenUserCenter();

  // The handler of the plug-in's logout event; nothing in this game acts on a logout.
  void DoLogout(const Data::Json::JObjectRef& data);

 private:
  NativeEventListener logoutListener_;
};

}  // namespace PelPlugin
