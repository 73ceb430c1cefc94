#pragma once

namespace bombclear::app {

// A developer's way to play a login (--login): once the client is ready, the login module's login
// opens (with the publisher's accounts, NativeConfig.UseVesk, the account dialog; otherwise the
// plug-in's login), and after a sign-in the account's user centre opens, as a game built on the
// client would offer them. The outcome is logged: "[LoginOnStart] signed in: <type> account
// <user name>", or "[LoginOnStart] no login". The game itself never opens either.
class LoginOnStart {
 public:
  // Makes a persistent object that waits for the client and opens the login once.
  static void Start();
};

}  // namespace bombclear::app
