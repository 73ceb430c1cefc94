#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "client/native/NativePlugin.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace PelPlugin {

class DesktopAds;
class DesktopStore;

// The native plug-in of the desktop game, used when the build names no Java plug-in. It carries
// what a desktop can: the native configuration and identities from the build settings, the
// machine's device id and description, quitting, opening pages in the browser, a shake of the
// window's content for vibration, advertisements simulated on screen (DesktopAds), and a test
// store that confirms payments on screen and charges nothing (DesktopStore). Services a desktop
// has no way to carry (platform login, leaderboards, share, review) answer as a plug-in without
// them does: callbacks get an answer that is no object (a failure), plain calls are logged.
//
// Answers are never given inside the call that asks for them: they are queued and delivered to
// the callback object on the main thread in the next frame update. A new callback object (a new
// client) drops the answers still due to the old one.
class DesktopPlugin final : public NativePlugin {
 public:
  DesktopPlugin();
  ~DesktopPlugin() override;

  std::string BackendName() const override { return "desktop"; }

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

  // Queues the answer to `id` (ids below 0 mean "no callback" and are dropped).
  void Answer(int32_t id, std::string content);
  // Queues an event.
  void Event(std::string name, std::string content);
  // Hands over everything queued before this call (answers queued meanwhile wait for the next).
  void Deliver();

  // Local notifications scheduled and not cancelled, as the plug-in keeps them.
  struct Notification {
    std::string title;
    std::string message;
    int64_t timeUnixMillis;
    bool repeatDaily;
  };
  const std::vector<Notification>& scheduledNotifications() const { return notifications_; }

 private:
  struct Pending {
    bool event;
    int32_t id;
    std::string name;
    std::string content;
  };
  void EnsureHost();

  std::shared_ptr<NativeCallbackReceiver> receiver_;
  std::deque<Pending> pending_;
  std::vector<Notification> notifications_;
  std::unique_ptr<DesktopAds> ads_;
  std::unique_ptr<DesktopStore> store_;
  engine::Ref<engine::Component> host_;
};

}  // namespace PelPlugin
