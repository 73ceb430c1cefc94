/*
 * Logs players in as visitors or by name, registers them, and builds the addresses of their
 * account pages. Login, QuickLogin and Register fill a form and hand it to Post, whose answer goes
 * through RequestCallback before the caller's callback sees it. RequestCallback stores the
 * credentials in SecureStorage and the session in the static OpenID and Token, which
 * UserCenterAddress reads later. AppID has to be set before any request, since each form carries
 * it.
 */
#include "client/vesk/VeskPassLogin.h"

#include "client/Client.h"
#include "client/native/NativeModule.h"
#include "client/native/QRCodeDialog.h"
#include "client/vesk/OpenPlatform.h"
#include "engine/core/Log.h"
#include "engine/device/UrlOpener.h"
#include "engine/net/WebForm.h"
#include "engine/net/WebRequest.h"
#include "foundation/localization/LocalizedUtil.h"
#include "foundation/net/HttpManager.h"
#include "foundation/storage/SecureStorage.h"
#include "screens/CommonTip.h"
#include "screens/WaitTip.h"

namespace PelPlugin {
namespace {

using Data::Json::JObject;
using Data::Json::JObjectRef;
using Data::Json::Make;
using Security::SecureStorage;

// Without a client or its configuration, logging counts as off.
bool LogOn() {
  return Client::Ins && Client::Ins->Config && Client::Ins->Config->Log;
}
bool TVMode() {
  return Client::Ins && Client::Ins->Config && Client::Ins->Config->TVMode;
}

// The answer as it may be logged: every "password" and "token" member left out, at any depth,
// in lists too.
void DropSecrets(const Data::Json::JTokenRef& token) {
  // Works in place on the tree it is given, so the caller must pass a copy it does not need
  // afterwards.
  if (!token) return;
  if (token->IsArray()) {
    for (const auto& item : *token->AsArray()) DropSecrets(item);
    return;
  }
  if (!token->IsObject()) return;
  const JObjectRef object = token->AsObject();
  // Removal comes before the walk over the members, so a secret that is itself an object goes as a
  // whole. In {"data": {"token": "x", "open_id": "y"}} the outer object loses nothing and the
  // inner one keeps just "open_id".
  object->Remove("password");
  object->Remove("token");
  for (const auto& member : object->Members()) DropSecrets(member.value);
}

// Posts the form; with `busy`, the busy indicator shows until the answer is read. It takes the
// player's taps, so the request that showed it hides it too: a game calling the visitor login or
// the registration without the dialog must not be left blocked.
void Post(const std::string& path, const engine::WebForm& form, bool busy, LoginCallback cb) {
  if (busy) bombclear::WaitTip::Show();
  Net::HttpManager::SimplePost(
      OpenPlatform::BaseUrl() + path, form,
      [busy, cb = std::move(cb)](const std::optional<std::string>& error, engine::WebRequest& www) {
        // The order matters: the answer is read and the session stored first, then the indicator
        // goes, and only then does the callback run, so it finds OpenID and Token set and can show
        // a screen of its own. After a failure it gets an empty reference.
        JObjectRef result = VeskPassLogin::RequestCallback(error, www);
        if (busy) bombclear::WaitTip::Hide();
        if (cb) cb(result);
      },
      {});
}

// The form of a name login or a registration, logged without its password.
engine::WebForm AccountForm(const char* operation, const std::string& username, const std::string& password) {
  // The log line names the fields one by one instead of printing the form, because the form
  // contains the password.
  const std::string device = NativeModule::GetDeviceID();
  if (LogOn())
    engine::Log::Info("[VeskPass] ", operation, ": AppID=", VeskPassLogin::AppID, " Device=", device,
                      " Version=", VeskPassLogin::VESKPASS_VERSION, " Username=", username);
  engine::WebForm form;
  form.AddField("username", username);
  form.AddField("pwd", password);
  form.AddField("appid", VeskPassLogin::AppID);
  form.AddField("device", device);
  form.AddField("version", std::string(VeskPassLogin::VESKPASS_VERSION));
  return form;
}

}  // namespace

std::string VeskPassLogin::Username() {
  return SecureStorage::GetString(VESKPASS_USERNAME);
}
void VeskPassLogin::SetUsername(const std::string& value) {
  SecureStorage::SetString(VESKPASS_USERNAME, value);
}
std::string VeskPassLogin::Password() {
  return SecureStorage::GetString(VESKPASS_PASSWORD);
}
void VeskPassLogin::SetPassword(const std::string& value) {
  SecureStorage::SetString(VESKPASS_PASSWORD, value);
}

void VeskPassLogin::AutoLogin(LoginCallback cb) {
  const std::string username = Username();
  // The password is read only when there is a user name to go with it.
  const std::string password = username.empty() ? std::string() : Password();
  if (username.empty() || password.empty()) {
    if (cb) cb(nullptr);
    return;
  }
  // Goes through Login, so no busy indicator shows here either.
  Login(username, password, std::move(cb));
}

// The form carries no credentials, just the device id. If the answer brings a user name and
// password, RequestCallback stores them and the next AutoLogin can use them.
void VeskPassLogin::QuickLogin(LoginCallback cb) {
  const std::string device = NativeModule::GetDeviceID();
  if (LogOn())
    engine::Log::Info("[VeskPass] QuickLogin: AppID=", AppID, " Device=", device,
                      " Version=", VESKPASS_VERSION);
  engine::WebForm form;
  form.AddField("appid", AppID);
  form.AddField("device", device);
  form.AddField("version", std::string(VESKPASS_VERSION));
  Post("/ucenter/user/login_with_visitor", form, true, std::move(cb));
}

// The false leaves the busy indicator alone; the caller of a name login shows its own if it wants
// one.
void VeskPassLogin::Login(const std::string& username, const std::string& password, LoginCallback cb) {
  Post("/ucenter/user/login_with_username", AccountForm("Login", username, password), false, std::move(cb));
}

void VeskPassLogin::Register(const std::string& username, const std::string& password, LoginCallback cb) {
  Post("/ucenter/user/register_with_username", AccountForm("Register", username, password), true,
       std::move(cb));
}

std::string VeskPassLogin::FindPassword() {
  return OpenPlatform::BaseUrl() + "/ucenter/user/reset_password.html";
}

std::string VeskPassLogin::UserAgreement() {
  return OpenPlatform::BaseUrl() + "/ucenter/user/license.html";
}

// The address carries the session token, so it must stay out of the log. Before a login in this
// process, "openid" and "token" are empty strings.
std::string VeskPassLogin::UserCenterAddress() {
  JObjectRef data = Make<JObject>();
  data->Add("appid", AppID);
  data->Add("device", NativeModule::GetDeviceID());
  data->Add("openid", OpenID);
  data->Add("token", Token);
  data->Add("username", Username());
  data->Add("redirect", false);
  // Encoded, so that a user name with '&', '#' or '%' cannot cut the parameter short or add one.
  return OpenPlatform::UserCenterUrl() +
         "/user/my.html?data=" + engine::WebForm::EncodeComponent(data->ToString());
}

void VeskPassLogin::OpenUserCenter() {
  // Only the page without its data parameter is logged, since the full address built below
  // includes the token.
  const std::string page = OpenPlatform::UserCenterUrl() + "/user/my.html";
  if (LogOn()) engine::Log::Info("[VeskPass] OpenUserCenter: ", page);
  const std::string url = UserCenterAddress();
  if (TVMode()) {
    QRCodeDialog::Show(url);
  } else {
    engine::UrlOpener::Open(url);
  }
}

// Every answer passes through here in a fixed order: transport error, logging, the service's code,
// then storing. The two failure exits return before anything is stored, so a failed login leaves
// the credentials, OpenID and Token of an earlier one untouched.
JObjectRef VeskPassLogin::RequestCallback(const std::optional<std::string>& error, engine::WebRequest& www) {
  if (error && !error->empty()) {
    engine::Log::Error("[VeskPass] RequestCallback: ", *error);
    bombclear::CommonTip::Show(LocalizedUtil::T("GAMECLIENT_VESKPASSLOGIN_REQUESTCALLBACK_1"));
    return nullptr;
  }
  const JObjectRef answer = JObject::OptParse(www.text());
  if (LogOn()) {
    // Parsed a second time because DropSecrets changes its argument; stripping the answer itself
    // would lose the password and token needed below.
    const JObjectRef shown = JObject::OptParse(www.text());
    DropSecrets(shown);
    engine::Log::Info("[VeskPass] OnLogin: ", shown->ToString());
  }
  // Success is code 0 here, unlike the 1 that VeskAds::RequestAPI expects. The default of -1 makes
  // an answer without a readable code a refusal.
  if (answer["code"]->OptInt(-1) != 0) {
    // The service's own words; a refusal without any (no "msg", an empty one, null) gets the general
    // text, so the player never sees an empty toast.
    const std::string msg = answer["msg"]->OptString("");
    const std::string text = msg.empty() ? LocalizedUtil::T("GAMECLIENT_VESKPASSLOGIN_REQUESTCALLBACK") : msg;
    engine::Log::Error("[VeskPass] RequestCallback: ", text);
    bombclear::CommonTip::Show(text);
    return nullptr;
  }
  // A success without "data" goes on with an empty object: the stored credentials stay, and the
  // result has an empty "openid" and "token".
  const JObjectRef data = answer["data"]->OptObject(Make<JObject>());
  // Credentials change only when the service sends the key, and the present value serves as the
  // fallback for one that cannot be read as text.
  if (data->ContainsKey("username")) SetUsername(data["username"]->OptString(Username()));
  if (data->ContainsKey("password")) SetPassword(data["password"]->OptString(Password()));
  // Unlike the credentials, the session is overwritten by every success, with "" for a value the
  // service left out, so nothing of an earlier session remains.
  OpenID = data["open_id"]->OptString("");
  Token = data["token"]->OptString("");
  // The caller gets the session only; user name and password stay in the storage.
  JObjectRef result = Make<JObject>();
  result->Add("type", std::string(VESKPASS_NAME));
  result->Add("appid", AppID);
  result->Add("openid", OpenID);
  result->Add("token", Token);
  return result;
}

}  // namespace PelPlugin
