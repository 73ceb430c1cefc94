#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/json/JObject.h"

namespace engine {
class WebRequest;
}

namespace PelPlugin {

// A login result ({"type": "vesk", "appid", "openid", "token"}), or an empty reference when no
// login happened.
using LoginCallback = std::function<void(Data::Json::JObjectRef)>;

// The client of the publisher's accounts: visitor login, login with a user name and password,
// registration, and the account's web pages. Requests are form posts on the open platform through
// the HttpManager (20 seconds); each answer goes through RequestCallback, which shows the failure
// toasts, stores the credentials the service sends and keeps the open id and session token for the
// process.
//
// The credentials live in the secure storage (SecureStorage), never in the log: login requests log
// the user name and never the password, answers are logged without their password and token.
class VeskPassLogin {
 public:
  static constexpr std::string_view VESKPASS_NAME = "vesk";
  static constexpr std::string_view VESKPASS_VERSION = "1000000";
  static constexpr std::string_view VESKPASS_USERNAME = "VeskPass_Username";
  static constexpr std::string_view VESKPASS_PASSWORD = "VeskPass_Password";

  static inline std::string AppID;
  static inline std::string OpenID;  // from the last successful login, "" when none
  static inline std::string Token;   // likewise

  // The stored credentials, "" when nothing is stored.
  static std::string Username();
  static void SetUsername(const std::string& value);
  static std::string Password();
  static void SetPassword(const std::string& value);

  static void SetAppID(const std::string& appID) { AppID = appID; }

  // Logs in with the stored credentials; `cb(none)` at once when either is empty.
  static void AutoLogin(LoginCallback cb);
  // The busy indicator shows while the visitor login and the registration run, until their answer
  // is read; the name login leaves that to its caller.
  static void QuickLogin(LoginCallback cb);
  static void Login(const std::string& username, const std::string& password, LoginCallback cb);
  static void Register(const std::string& username, const std::string& password, LoginCallback cb);

  // The password-reset page and the user agreement on the open platform.
  static std::string FindPassword();
  static std::string UserAgreement();
  // The account's page in the user centre, shown as a QR code in TV mode, opened in the browser
  // otherwise.
  static void OpenUserCenter();
  // The user centre's address with its data parameter: {"appid", "device", "openid", "token",
  // "username", "redirect": false} as JSON text, percent-encoded.
  static std::string UserCenterAddress();

  // Reads a completed request's answer: the login result, or none after showing the failure toast.
  static Data::Json::JObjectRef RequestCallback(const std::optional<std::string>& error,
                                                engine::WebRequest& www);
};

}  // namespace PelPlugin
