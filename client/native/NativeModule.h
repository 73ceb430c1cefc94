#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/BaseModule.h"
#include "client/native/NativeDelegate.h"
#include "client/native/NativePlugin.h"
#include "foundation/json/JObject.h"

namespace PelPlugin {

// The client's only way to the native plug-in (module 1). Calls go to the plug-in with plain
// arguments; callbacks are registered in the module's dispatch tables and their ids passed right
// after the other arguments (-1 for none); answers and events come back through the callback
// object handed over in Init. The plug-in itself and the device id are kept for the whole process
// and outlive a client restart; the dispatch tables belong to one module.
class NativeModule final : public BaseModule {
 public:
  // Installs the callback object, asks the plug-in to initialise and completes when it answers:
  // the answer's "Config" goes to the client's configuration, its "LoginData" to the login module.
  void Init(std::function<void()> cb) override;
  void Ready() override {}
  // Drops the dispatch tables: answers still due go to the next client's tables, if any.
  void Destroy() override;

  // The plug-in, made on first use by the back-end factory (or the one set with UsePlugin).
  static NativePlugin& GetJavaIns();
  // Replaces the plug-in for the rest of the process (an embedder's back end, a test's recorder);
  // null goes back to the factory's choice on next use.
  static void UsePlugin(std::unique_ptr<NativePlugin> plugin);

  void RegisterEvent(const std::string& evt, NativeEventListener cb);
  void RemoveEvent(const std::string& evt, const NativeEventListener& cb);
  // Delivers an event as if the plug-in had sent it.
  void OnEvent(const std::string& evt, const std::string& content);

  // The device id, fixed at the first call on a device: the protected preference "UDID" when it
  // is set, else the plug-in's id without spaces (the platform's own id when that is empty or all
  // zeros), stored in "UDID" from then on.
  static std::string GetDeviceID();
  static std::string GetTDAppID();
  static std::string GetChannelName();
  static std::string GetPkgType();
  // The plug-in's device description, an empty object when it is not a JSON object.
  static Data::Json::JObjectRef GetDeviceInfo();

  void Login(const Data::Json::JObjectRef& ext, NativeCallback cb);
  void Logout();
  void Order(const Data::Json::JObjectRef& info, NativeCallback cb);
  void Restore(const Data::Json::JObjectRef& info, NativeCallback cb);
  void OpenUserCenter();
  void Quit();
  // In TV mode the address is shown as a QR code; otherwise the plug-in opens it.
  void OpenNativeView(const std::string& url);
  void Review();

  void InitAds();
  bool IsVideoAdsReady(const std::string& placement);
  void ShowVideoAds(const std::string& placement, NativeCallback start, NativeCallback finish);
  void ShowInterAds(const std::string& placement, NativeCallback start, NativeCallback finish);
  void ShowBannerAds(const std::string& placement);
  void HideBannerAds();
  void ShowNativeAds(const std::string& placement, const std::string& info);
  void HideNativeAds();
  void ShowFloatAds(const std::string& placement, const std::string& info);
  void HideFloatAds();

  void InitLeaderboard();
  void ShowLeaderboard(const std::string& id);
  void ReportLeaderboard(const std::string& id, const std::string& score);
  void Share(const std::string& text, const std::string& imagePath, const std::string& url);
  void Vibrator(int32_t duration, int32_t amplitude);
  void LocalNotification(const std::string& title, const std::string& message, int64_t time,
                         bool isRepeatDay);
  void CleanNotification();

  // The device id as known to this process; empty until GetDeviceID has run (or after a reset).
  static const std::string& deviceID() { return _deviceID; }
  // Forgets the process-wide device id (a new process, as far as the id is concerned).
  static void ForgetDeviceID() { _deviceID.clear(); }

  std::shared_ptr<NativeDelegate> nativeDelegate;

 private:
  // Registers `cb` (-1 when it is empty, or when the module has no tables yet).
  int32_t Wrap(NativeCallback cb);

  static inline std::string _deviceID;
};

}  // namespace PelPlugin
