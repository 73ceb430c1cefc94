#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/native/NativePlugin.h"
#include "engine/java/JavaObject.h"
#include "engine/java/JavaProxy.h"

namespace PelPlugin {

// The native plug-in written in Java, reached through the engine's JNI bridge: each call is the
// Java method of the same name on the plug-in instance, its Java signature following from the
// argument types (int, long and boolean primitives, Strings). Answers come through a proxy
// implementing "com.pelmora.NativeDelegate"; the plug-in may call it from any of its threads,
// and the bridge hands every call to the main thread, where it reaches the receiver at the next
// frame. A Java exception in a call is logged; the call then answers "" or false.
class JavaPlugin : public NativePlugin {
 public:
  // Starts the JVM (if it does not run yet) with `classPath` and checks that the plug-in is there.
  // Null, with the reason in `error`, when the JVM does not start or the class path holds no
  // plug-in.
  static std::unique_ptr<JavaPlugin> Start(const std::vector<std::filesystem::path>& classPath,
                                           std::string* error);

  // The plug-in instance: "com.pelmora.NativePluginBase".ins(), looked up on first use and kept for
  // the life of the process. Empty while that fails.
  static const engine::java::JavaObject& GetJavaIns();

  std::string BackendName() const override { return "java"; }

  void setCallback(std::shared_ptr<NativeCallbackReceiver> receiver) override;
  void init(int32_t callbackId) override;

  std::string getTDAppID() override;
  std::string getChannelName() override;
  std::string getDeviceID() override;
  std::string getPkgType() override;
  std::string getDeviceInfo() override;

  void initAds() override;
  void showBannerAds(const std::string& placement) override;
  void hideBannerAds() override;
  void showInterAds(const std::string& placement, int32_t startId, int32_t finishId) override;
  bool isVideoAdsReady(const std::string& placement) override;
  void showVideoAds(const std::string& placement, int32_t startId, int32_t finishId) override;
  void showNativeAds(const std::string& placement, const std::string& corners) override;
  void hideNativeAds() override;
  void showFloatAds(const std::string& placement, const std::string& corners) override;
  void hideFloatAds() override;

  void login(const std::string& extraJson, int32_t callbackId) override;
  void logout() override;
  void openUserCenter() override;
  void order(const std::string& orderJson, int32_t callbackId) override;
  void restore(const std::string& orderJson, int32_t callbackId) override;

  void quit() override;
  void openWebView(const std::string& url) override;
  void review() override;
  void initLeaderboard() override;
  void showLeaderboard(const std::string& leaderboardId) override;
  void reportLeaderboard(const std::string& leaderboardId, const std::string& score) override;
  void share(const std::string& text, const std::string& imagePath, const std::string& url) override;
  void vibrator(int32_t duration, int32_t amplitude) override;
  void localNotification(const std::string& title, const std::string& message, int64_t timeUnixMillis,
                         bool repeatDaily) override;
  void cleanNotification() override;

 private:
  JavaPlugin() = default;

  // The proxy handed to the plug-in by the last setCallback; replacing it drops the answers still
  // on their way to the old receiver.
  engine::java::JavaProxy delegate_;
};

}  // namespace PelPlugin
