/*
 * Forwards the client's native calls to one process-wide plug-in and leads the answers back
 * through dispatch tables owned by the module. A call that expects an answer first turns its
 * callback into an integer id; the plug-in answers with that id and a JSON text, which the tables
 * parse and deliver. Init creates the tables, so it has to run before any such call or any event
 * registration, while calls without a callback work without it. The device id is static too and
 * survives Destroy.
 */
#include "client/native/NativeModule.h"

#include <algorithm>
#include <random>

#include "client/Client.h"
#include "client/GameClientDefines.h"
#include "client/login/LoginModule.h"
#include "client/native/AndroidDelegate.h"
#include "client/native/NativePluginFactory.h"
#include "client/native/QRCodeDialog.h"
#include "engine/core/Log.h"
#include "engine/device/MachineId.h"
#include "foundation/storage/MD5Util.h"
#include "foundation/storage/PlayerPrefsAES.h"

namespace PelPlugin {

using Data::Json::JObject;
using Data::Json::JObjectRef;
using Data::Json::Make;

namespace {

// The holder is a function-local static, made at the first call rather than during static
// initialisation; returning a reference lets callers replace the pointer itself.
std::unique_ptr<NativePlugin>& Plugin() {
  static std::unique_ptr<NativePlugin> plugin;
  return plugin;
}

constexpr std::string_view kZeroId = "00000000-0000-0000-0000-000000000000";

// The platform's own id of this installation: a digest of the machine id (never the id itself),
// or a random id when the system has none.
std::string PlatformDeviceId() {
  const std::string machine = engine::MachineId::Read();
  // The prefix is part of the digest, so changing it would give a machine a different id wherever
  // none is stored yet.
  if (!machine.empty()) return Security::MD5Util::GetMD5("bombclear-device:" + machine);
  std::random_device random;
  std::string id;
  constexpr char kHex[] = "0123456789abcdef";
  // Gives 32 digits, each from one draw: 47 % 16 = 15 appends 'f'. The result differs on every
  // call and stays stable only because GetDeviceID stores it.
  for (int i = 0; i < 32; ++i) id += kHex[random() % 16];
  return id;
}

}  // namespace

NativePlugin& NativeModule::GetJavaIns() {
  if (Plugin() == nullptr) Plugin() = CreateNativePlugin();
  return *Plugin();
}

// Destroys the previous plug-in, so references taken earlier from GetJavaIns dangle. The callback
// object is not handed over here; Init does that.
void NativeModule::UsePlugin(std::unique_ptr<NativePlugin> plugin) {
  Plugin() = std::move(plugin);
}

// The order matters: Wrap needs the tables, or it returns -1 and cb never runs, and the plug-in
// needs its receiver before init can be answered.
void NativeModule::Init(std::function<void()> cb) {
  nativeDelegate = std::make_shared<NativeDelegate>();
  GetJavaIns().setCallback(std::make_shared<AndroidDelegate>());
  // The configuration of the client that started this module, even if another one is current
  // by the time the plug-in answers.
  std::weak_ptr<ClientConfig> config;
  // Weak, so a callback still waiting in the tables does not keep the login module or the
  // configuration alive.
  std::weak_ptr<LoginModule> login;
  if (Client* client = Client::Ins.get()) config = client->Config, login = client->Login;
  const int32_t id = Wrap([config, login, cb = std::move(cb)](JObjectRef ret) {
    if (!ret) {
      engine::Log::Error(
          "[NativeModule] the plug-in's init answer is not a JSON object; no native configuration");
      // A failed answer is replaced by an empty object instead of ending here, so the start-up
      // goes on to cb.
      ret = Make<JObject>();
    }
    if (auto target = config.lock()) target->SetNativeConfig(ret["Config"]->OptObject());
    if (auto target = login.lock()) target->LoginData = ret["LoginData"]->GetObject();
    cb();
  });
  GetJavaIns().init(id);
}

// From here until the next Init, Wrap hands out -1 and events are ignored; the plug-in itself is
// kept.
void NativeModule::Destroy() {
  nativeDelegate.reset();
}

int32_t NativeModule::Wrap(NativeCallback cb) {
  if (!cb) return -1;
  // Dropping the callback does not stop the call itself: the plug-in still receives it with -1,
  // and the caller never hears back.
  if (nativeDelegate == nullptr) {
    engine::Log::Error("[NativeModule] a call with a callback before Init: the callback is dropped");
    return -1;
  }
  return nativeDelegate->WrapCallback(std::move(cb));
}

// Ignored without a log line when there are no tables, so a listener added before Init is lost.
// Listeners are not carried over to the tables of a later Init either.
void NativeModule::RegisterEvent(const std::string& evt, NativeEventListener cb) {
  if (nativeDelegate) nativeDelegate->RegisterEvent(evt, std::move(cb));
}
void NativeModule::RemoveEvent(const std::string& evt, const NativeEventListener& cb) {
  if (nativeDelegate) nativeDelegate->RemoveEvent(evt, cb);
}
void NativeModule::OnEvent(const std::string& evt, const std::string& content) {
  if (nativeDelegate) nativeDelegate->OnEvent(evt, content);
}

// Tries memory, then the stored preference, then the plug-in, then the platform. After
// ForgetDeviceID the next call therefore finds the stored id again and does not make a new one.
std::string NativeModule::GetDeviceID() {
  if (!_deviceID.empty()) return _deviceID;
  const std::string key(GameClient::Defines::SettingUDID);
  std::string id = Security::PlayerPrefsAES::GetString(key);
  if (!id.empty()) {
    _deviceID = id;
    return id;
  }
  id = GetJavaIns().getDeviceID();
  // Spaces go before the test below, so an answer made only of spaces counts as empty.
  id.erase(std::remove(id.begin(), id.end(), ' '), id.end());
  if (id.empty() || id == kZeroId) id = PlatformDeviceId();
  _deviceID = id;
  Security::PlayerPrefsAES::SetString(key, id);
  return id;
}

std::string NativeModule::GetTDAppID() {
  return GetJavaIns().getTDAppID();
}
std::string NativeModule::GetChannelName() {
  return GetJavaIns().getChannelName();
}
std::string NativeModule::GetPkgType() {
  return GetJavaIns().getPkgType();
}
JObjectRef NativeModule::GetDeviceInfo() {
  return JObject::OptParse(GetJavaIns().getDeviceInfo());
}

void NativeModule::Login(const JObjectRef& ext, NativeCallback cb) {
  // A null object is sent as "{}", so the plug-in gets the text of an object in either case; Order
  // and Restore do the same.
  const std::string extra = ext ? ext->ToString() : "{}";
  GetJavaIns().login(extra, Wrap(std::move(cb)));
}
void NativeModule::Logout() {
  GetJavaIns().logout();
}
void NativeModule::Order(const JObjectRef& info, NativeCallback cb) {
  const std::string order = info ? info->ToString() : "{}";
  GetJavaIns().order(order, Wrap(std::move(cb)));
}
void NativeModule::Restore(const JObjectRef& info, NativeCallback cb) {
  const std::string order = info ? info->ToString() : "{}";
  GetJavaIns().restore(order, Wrap(std::move(cb)));
}
void NativeModule::OpenUserCenter() {
  GetJavaIns().openUserCenter();
}
void NativeModule::Quit() {
  GetJavaIns().quit();
}
void NativeModule::OpenNativeView(const std::string& url) {
  Client* client = Client::Ins.get();
  // Without a client or a configuration the address goes to the plug-in, as outside TV mode.
  if (client != nullptr && client->Config && client->Config->TVMode) {
    QRCodeDialog::Show(url);
    return;
  }
  GetJavaIns().openWebView(url);
}
void NativeModule::Review() {
  GetJavaIns().review();
}

void NativeModule::InitAds() {
  GetJavaIns().initAds();
}
bool NativeModule::IsVideoAdsReady(const std::string& placement) {
  return GetJavaIns().isVideoAdsReady(placement);
}
void NativeModule::ShowVideoAds(const std::string& placement, NativeCallback start, NativeCallback finish) {
  // Wrapped in separate statements because C++ leaves the evaluation order of arguments open. With
  // cbID at 4, start gets 5 and finish 6; an empty start gets -1 and uses up no number, so finish
  // gets 5.
  const int32_t startId = Wrap(std::move(start));
  const int32_t finishId = Wrap(std::move(finish));
  GetJavaIns().showVideoAds(placement, startId, finishId);
}
void NativeModule::ShowInterAds(const std::string& placement, NativeCallback start, NativeCallback finish) {
  const int32_t startId = Wrap(std::move(start));
  const int32_t finishId = Wrap(std::move(finish));
  GetJavaIns().showInterAds(placement, startId, finishId);
}
void NativeModule::ShowBannerAds(const std::string& placement) {
  GetJavaIns().showBannerAds(placement);
}
void NativeModule::HideBannerAds() {
  GetJavaIns().hideBannerAds();
}
void NativeModule::ShowNativeAds(const std::string& placement, const std::string& info) {
  GetJavaIns().showNativeAds(placement, info);
}
void NativeModule::HideNativeAds() {
  GetJavaIns().hideNativeAds();
}
void NativeModule::ShowFloatAds(const std::string& placement, const std::string& info) {
  GetJavaIns().showFloatAds(placement, info);
}
void NativeModule::HideFloatAds() {
  GetJavaIns().hideFloatAds();
}

void NativeModule::InitLeaderboard() {
  GetJavaIns().initLeaderboard();
}
void NativeModule::ShowLeaderboard(const std::string& id) {
  GetJavaIns().showLeaderboard(id);
}
void NativeModule::ReportLeaderboard(const std::string& id, const std::string& score) {
  GetJavaIns().reportLeaderboard(id, score);
}
void NativeModule::Share(const std::string& text, const std::string& imagePath, const std::string& url) {
  GetJavaIns().share(text, imagePath, url);
}
void NativeModule::Vibrator(int32_t duration, int32_t amplitude) {
  GetJavaIns().vibrator(duration, amplitude);
}
void NativeModule::LocalNotification(const std::string& title, const std::string& message, int64_t time,
                                     bool isRepeatDay) {
  GetJavaIns().localNotification(title, message, time, isRepeatDay);
}
void NativeModule::CleanNotification() {
  GetJavaIns().cleanNotification();
}

}  // namespace PelPlugin
