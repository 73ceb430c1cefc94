#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/gamecenter/PelGameConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/json/JArray.h"
#include "foundation/json/JObject.h"

namespace PelPlugin {

// Reporting to the maker's game-centre service. The time the application runs is divided into
// sessions (an absence of more than 30 seconds ends one); a queue of log records ("open",
// "close", "login", "valid") is kept in the stored preferences, so that it survives a crash or a
// kill, and sent one batch at a time, oldest first, whenever the network is there; an optional
// heartbeat follows the interval the service answers; the configuration the service sends back is
// kept and handed to every subscriber of OnConfigInited.
//
// The state is static: it outlives a restart of the game within the process, and one persistent
// object "PelGameCenter" (created by the first Init) drives the per-frame work and hears the
// application's pause and resume. Main thread only.
class PelGameCenter final : public engine::ComponentOf<PelGameCenter> {
 public:
  // Stored preference keys.
  static constexpr std::string_view PREF_SE_LOG = "PEL_SESSION_LOG";
  static constexpr std::string_view PREF_SE_NOW = "PEL_SESSION_NOW";
  static constexpr std::string_view PREF_SE_ALIVE = "PEL_ALIVE";
  static constexpr std::string_view PREF_HB_INTERVAL = "PEL_HB_INTERVAL";
  static constexpr std::string_view PREF_CONFIG = "PEL_CONFIG";
  // Seconds of absence after which a session ends.
  static constexpr int64_t SESSION_INTERVAL = 30;
  // The alive stamp is refreshed after more than this many seconds of running.
  static constexpr float ALIVE_INTERVAL = 10;

  // cb(transport error, service error, result): the first two are empty unless that failure
  // happened; the result is empty after a failure and a JNone when the answer had no "P".
  using ApiCallback = std::function<void(const std::optional<std::string>& error,
                                         const std::optional<std::string>& serviceError,
                                         const Data::Json::JTokenRef& result)>;
  using ConfigSubscriber = std::function<void(const Data::Json::JObjectRef& config)>;

  // The service's base address, scheme and host: the build setting Services.GameCenter.
  static std::string BASE_URL();
  // BASE_URL followed by "/api/update/check".
  static std::string CheckUpdateURL();
  // The feedback page of this game, device and account.
  static std::string FeedBackURL();

  // Starts reporting with the game's identity, or resumes it (the application came back, or the
  // game restarted): restores the stored state on the first call of the process, closes a session
  // the application has been away from for more than 30 seconds and opens a new one, creates the
  // persistent object, and notifies every configuration subscriber.
  static void Init(std::shared_ptr<PelGameConfig> config);
  // Sets the current account and records "login".
  static void SetAccount(const std::string& uid, const std::string& name);
  // Records "valid": the player really played today.
  static void SetTodayValid();
  // One request to the service: a form post of "A" = action and "P" = the JSON text of `p` to
  // BASE_URL + "/api". Without a base address in the build settings nothing is sent and `cb`
  // hears the transport error "No game-centre address in the build settings" on the next frame.
  static void RequestAPI(const std::string& a, const Data::Json::JObjectRef& p, ApiCallback cb);
  // Asks whether the feedback entry shows its badge; cb(false) after any failure. The badge is
  // the current account's (`uid` is not sent).
  static void CheckFeedbackRedPoint(const std::string& uid, std::function<void(bool)> cb);

  // Configuration subscribers; they are never removed.
  static inline std::vector<ConfigSubscriber> OnConfigInited;
  // The remote configuration (an empty object until one is restored or received).
  static inline Data::Json::JObjectRef Config = Data::Json::Make<Data::Json::JObject>();
  static const std::shared_ptr<PelGameConfig>& AppConfig() { return appConfig_; }
  static const std::optional<std::string>& CurUid() { return curUid_; }

  // How long a request may take before it counts as a transport failure. Without a limit an
  // answer that never comes would hold the one report in flight, and so every later record, for
  // the rest of the run.
  static inline std::chrono::milliseconds RequestTimeout{30000};
  // After a failed report the next one waits this long, doubling up to the maximum, so that a
  // service that is down is not asked sixty times a second; a delivered report resets it.
  static inline float RetryFirstSeconds = 1;
  static inline float RetryMaxSeconds = 60;
  // The form text the records of one report may take at most. A web service takes form posts of
  // a bounded size, often no more than 8 KB; this leaves room for the report's other fields.
  static constexpr size_t kMaxReportRecordBytes = 6 * 1024;
  // Whether the device has a network; the desktop always has one unless told otherwise.
  static inline std::function<bool()> IsNetworkReachable = [] { return true; };
  // The clock, Unix seconds; tests move it.
  static int64_t SystemNow();
  static inline std::function<int64_t()> Now = [] { return SystemNow(); };

  // The queue as it is now: the batch in flight (if any), then the waiting records. The array
  // stays alive until the next call.
  static Data::Json::JArrayRef PendingRecords();
  static const std::optional<std::string>& SessionID() { return sessionID; }
  static int64_t SessionStart() { return sessionStart; }
  static int HeartbeatInterval() { return hbInterval; }
  static bool ReportInFlight() { return sendingList.has_value(); }

  // Forgets every piece of static state, as a new process starts (tests). The persistent object,
  // if any, is destroyed.
  static void ResetProcessState();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  using Records = std::vector<Data::Json::JObjectRef>;

  static void RestoreStoredState();
  static void NewSession();
  static void AddLog(Data::Json::JObjectRef record);
  static void StoreQueue();
  static void StoreAlive();
  static void SendLogs();
  static void OnReportAnswer(const std::optional<std::string>& error,
                             const std::optional<std::string>& serviceError,
                             const Data::Json::JTokenRef& result);
  static void NotifySubscribers();
  void OnApplicationPause(bool paused);

  static inline std::shared_ptr<PelGameConfig> appConfig_;
  static inline std::optional<std::string> curUid_;
  static inline std::optional<std::string> sessionID;
  static inline int64_t sessionStart = 0;
  static inline int hbInterval = 0;
  static inline std::optional<Records> sendingList;
  static inline Records logList;
  static inline float retryWait_ = 0;  // seconds still to wait before the next report
  static inline float retryStep_ = 0;  // the wait after the last failure
  static inline engine::Ref<PelGameCenter> instance_;
  static inline Data::Json::JArrayRef pendingView_;

  float lastHeartbeat = 0;
  float lastSetAlive = 0;
  engine::Application::ListenerId pauseListener_ = 0;
};

}  // namespace PelPlugin
