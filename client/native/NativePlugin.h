#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace PelPlugin {

// Where the plug-in sends its answers: the callback object handed over with setCallback. Both
// calls carry the text of a JSON object (or whatever the plug-in sent; the receiver parses it).
// Every implementation of NativePlugin delivers them on the engine's main thread: a plug-in that
// answers from a thread of its own hands the call over before it reaches the receiver.
class NativeCallbackReceiver {
 public:
  virtual ~NativeCallbackReceiver() = default;
  virtual void onCallback(int32_t id, const std::string& content) = 0;
  virtual void onEvent(const std::string& evt, const std::string& content) = 0;
};

// The native plug-in, one method per call the client makes on it. Names and argument order are
// those of the plug-in's own interface (callback ids come right after the other arguments, -1 for
// "no callback"); the client's NativeModule is the only caller. Two back ends exist: the Java
// plug-in reached through JNI, and the desktop plug-in written in C++.
class NativePlugin {
 public:
  virtual ~NativePlugin() = default;

  // A short name for the log line that says which back end runs ("java", "desktop").
  virtual std::string BackendName() const = 0;

  virtual void setCallback(std::shared_ptr<NativeCallbackReceiver> receiver) = 0;
  virtual void init(int32_t callbackId) = 0;

  virtual std::string getTDAppID() = 0;
  virtual std::string getChannelName() = 0;
  virtual std::string getDeviceID() = 0;
  virtual std::string getPkgType() = 0;
  virtual std::string getDeviceInfo() = 0;

  virtual void initAds() = 0;
  virtual void showBannerAds(const std::string& placement) = 0;
  virtual void hideBannerAds() = 0;
  virtual void showInterAds(const std::string& placement, int32_t startId, int32_t finishId) = 0;
  virtual bool isVideoAdsReady(const std::string& placement) = 0;
  virtual void showVideoAds(const std::string& placement, int32_t startId, int32_t finishId) = 0;
  virtual void showNativeAds(const std::string& placement, const std::string& corners) = 0;
  virtual void hideNativeAds() = 0;
  virtual void showFloatAds(const std::string& placement, const std::string& corners) = 0;
  virtual void hideFloatAds() = 0;

  virtual void login(const std::string& extraJson, int32_t callbackId) = 0;
  virtual void logout() = 0;
  virtual void openUserCenter() = 0;
  virtual void order(const std::string& orderJson, int32_t callbackId) = 0;
  virtual void restore(const std::string& orderJson, int32_t callbackId) = 0;

  virtual void quit() = 0;
  virtual void openWebView(const std::string& url) = 0;
  virtual void review() = 0;
  virtual void initLeaderboard() = 0;
  virtual void showLeaderboard(const std::string& leaderboardId) = 0;
  virtual void reportLeaderboard(const std::string& leaderboardId, const std::string& score) = 0;
  virtual void share(const std::string& text, const std::string& imagePath, const std::string& url) = 0;
  virtual void vibrator(int32_t duration, int32_t amplitude) = 0;
  virtual void localNotification(const std::string& title, const std::string& message, int64_t timeUnixMillis,
                                 bool repeatDaily) = 0;
  virtual void cleanNotification() = 0;
};

}  // namespace PelPlugin
