/*
 * Keeps a stored queue of session, login and valid-day records and reports it to the game centre
 * in batches. Init restores the stored state, continues or replaces the session and creates the
 * one component whose Update drives reports, heartbeats and the alive time. A record moves from
 * logList to sendingList while its report is under way and leaves the stored queue once the
 * service has answered. Init has to come before records are added, because adding one writes the
 * queue in memory over the stored one.
 */
#include "client/gamecenter/PelGameCenter.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <random>

#include "engine/core/Frame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/WebForm.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/storage/BuildSettings.h"

namespace PelPlugin {

using Data::Json::JArray;
using Data::Json::JArrayRef;
using Data::Json::JObject;
using Data::Json::JObjectRef;
using Data::Json::JToken;
using Data::Json::JTokenRef;
using Data::Json::Make;

namespace {

std::string Key(std::string_view key) {
  return std::string(key);
}

// Accepts only a text that is a number as a whole: "12" gives 12, while "" and "12x" give nothing.
std::optional<int64_t> ParseInt64(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A random (version 4) UUID as 32 lower-case hexadecimal digits.
std::string NewSessionId() {
  static std::mt19937_64 generator{std::random_device{}() ^
                                   (static_cast<uint64_t>(std::random_device{}()) << 32)};
  uint64_t high = generator();
  uint64_t low = generator();
  // In the text the version is the 13th digit, always 4, and the variant is the 17th, one of 8, 9,
  // a and b.
  high = (high & ~uint64_t{0xF000}) | uint64_t{0x4000};          // version 4
  low = (low & ~(uint64_t{0xC} << 60)) | (uint64_t{0x8} << 60);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id(32, '0');
  for (int i = 0; i < 16; ++i) {
    id[static_cast<size_t>(15 - i)] = kHex[(high >> (4 * i)) & 0xF];
    id[static_cast<size_t>(31 - i)] = kHex[(low >> (4 * i)) & 0xF];
  }
  return id;
}

// How many of the oldest `records` one report carries: as many as fit kMaxReportRecordBytes of form
// text, and at least one.
size_t BatchLength(const std::vector<JObjectRef>& records) {
  size_t bytes = 0;
  for (size_t n = 0; n < records.size(); ++n) {
    // Each record as the form carries it, and the "%2C" of the comma after it.
    bytes += engine::WebForm::EncodeComponent(records[n]->ToString()).size() + 3;
    // Here n counts the records before this one, so the record that passes the limit waits for the
    // next report. With a limit of 100 and records of 40 bytes each, the third brings the sum to
    // 120 and 2 is returned. The test n > 0 lets an oversized first record go alone.
    if (n > 0 && bytes > PelGameCenter::kMaxReportRecordBytes) return n;
  }
  return records.size();
}

JArrayRef ToArray(const std::vector<JObjectRef>& records) {
  JArrayRef array = Make<JArray>();
  array->Reserve(static_cast<int32_t>(records.size()));
  for (const JObjectRef& record : records) array->Add(JTokenRef(record));
  return array;
}

}  // namespace

int64_t PelGameCenter::SystemNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
             .count() /
         1000;
}

// Empty when the setting is missing. Callers append paths that begin with a slash, so the setting
// should not end in one.
std::string PelGameCenter::BASE_URL() {
  return BuildSettings::Get("Services")["GameCenter"]->OptString();
}

std::string PelGameCenter::CheckUpdateURL() {
  return BASE_URL() + "/api/update/check";
}

std::string PelGameCenter::FeedBackURL() {
  // Each value is percent-encoded: the account id comes from outside (a login), and an unencoded
  // '&' or '#' in it would change the page's query.
  const std::string appId = appConfig_ ? appConfig_->AppID() : std::string();
  const std::string udid = appConfig_ ? appConfig_->UDID() : std::string();
  return BASE_URL() + "/feedback?appId=" + engine::WebForm::EncodeComponent(appId) +
         "&udid=" + engine::WebForm::EncodeComponent(udid) +
         "&uid=" + engine::WebForm::EncodeComponent(curUid_.value_or(""));
}

void PelGameCenter::Init(std::shared_ptr<PelGameConfig> config) {
  // Stored state is read only at the first Init. A resume runs Init again, and a second read would
  // add the stored records to the queue twice.
  if (!appConfig_) RestoreStoredState();
  appConfig_ = std::move(config);

  const int64_t now = Now();
  if (sessionID) {
    // A missing alive time reads as 0 and so lies before the session's start, which rules out
    // continuing; so does a clock set back behind the alive time. In both cases no close record is
    // written, as there is no usable end time.
    const int64_t alive = ParseInt64(engine::PlayerPrefs::GetString(Key(PREF_SE_ALIVE))).value_or(0);
    const bool canContinue = alive >= sessionStart && now >= alive;
    if (!canContinue) {
      NewSession();
    } else if (now - alive > SESSION_INTERVAL) {
      // The close record carries the last alive time, not the present: a session last alive at
      // 1500 and found too old at 9000 is closed at 1500. It is queued before NewSession replaces
      // sessionID.
      JObjectRef close = Make<JObject>();
      close->Add("type", "close");
      close->Add("sid", *sessionID);
      close->Add("time", alive);
      AddLog(close);
      NewSession();
    }
  } else {
    NewSession();
  }

  if (!instance_) {
    engine::GameObject* object = engine::GameObject::Create("PelGameCenter");
    engine::GameObject::DontDestroyOnLoad(object);
    instance_ = object->AddComponent<PelGameCenter>();
  }
  NotifySubscribers();
}

void PelGameCenter::RestoreStoredState() {
  hbInterval = engine::PlayerPrefs::GetInt(Key(PREF_HB_INTERVAL), 0);
  Config = JObject::OptParse(engine::PlayerPrefs::GetString(Key(PREF_CONFIG)));

  const std::string now = engine::PlayerPrefs::GetString(Key(PREF_SE_NOW));
  if (!now.empty()) {
    // Written as "<id>,<start>"; a value that does not read so (it cannot come from this code)
    // leaves no session, and a new one starts.
    const size_t comma = now.find(',');
    const auto start =
        comma == std::string::npos ? std::nullopt : ParseInt64(std::string_view(now).substr(comma + 1));
    if (start && comma > 0) {
      sessionID = now.substr(0, comma);
      sessionStart = *start;
    }
  }

  // The stored queue also holds the records that were in flight when the process ended, so a
  // report cut off by a kill is sent again.
  JTokenRef stored = JToken::OptParse(engine::PlayerPrefs::GetString(Key(PREF_SE_LOG)), JTokenRef());
  JArrayRef records = stored ? stored->OptArray() : Make<JArray>();
  for (const JTokenRef& element : *records) {
    // Only objects are records; anything else in the stored text is dropped.
    if (JObjectRef record = element->GetObject()) logList.push_back(record);
  }
}

void PelGameCenter::NewSession() {
  sessionID = NewSessionId();
  sessionStart = Now();
  engine::PlayerPrefs::SetString(Key(PREF_SE_NOW), *sessionID + "," + std::to_string(sessionStart));
  JObjectRef open = Make<JObject>();
  open->Add("type", "open");
  open->Add("sid", *sessionID);
  open->Add("time", sessionStart);
  AddLog(open);
}

void PelGameCenter::SetAccount(const std::string& uid, const std::string& name) {
  // Remembered for later valid-day records, the feedback page and the red-point request.
  curUid_ = uid;
  JObjectRef login = Make<JObject>();
  login->Add("type", "login");
  login->Add("time", Now());
  login->Add("sid", sessionID.value_or(""));
  login->Add("uid", uid);
  login->Add("name", name);
  AddLog(login);
}

void PelGameCenter::SetTodayValid() {
  JObjectRef valid = Make<JObject>();
  valid->Add("type", "valid");
  valid->Add("time", Now());
  valid->Add("sid", sessionID.value_or(""));
  valid->Add("uid", curUid_.value_or(""));
  AddLog(valid);
}

void PelGameCenter::AddLog(JObjectRef record) {
  // Taken first because the record is moved away on the next line.
  const std::string text = record->ToString();
  logList.push_back(std::move(record));
  StoreQueue();
  // After it is stored: a record the log names is one the queue held.
  engine::Log::Info("[PelGameCenter] Record queued: ", text);
}

JArrayRef PelGameCenter::PendingRecords() {
  Records all = sendingList.value_or(Records());
  all.insert(all.end(), logList.begin(), logList.end());
  // Kept until the next call, so that `for (auto& r : *PendingRecords())` walks a live array.
  pendingView_ = ToArray(all);
  return pendingView_;
}

void PelGameCenter::StoreQueue() {
  // Records in flight come first, so the stored text keeps the order of arrival and still includes
  // a report not yet answered.
  Records all = sendingList.value_or(Records());
  all.insert(all.end(), logList.begin(), logList.end());
  engine::PlayerPrefs::SetString(Key(PREF_SE_LOG), ToArray(all)->ToString());
}

void PelGameCenter::StoreAlive() {
  engine::PlayerPrefs::SetString(Key(PREF_SE_ALIVE), std::to_string(Now()));
}

// Posts action `a` with parameters `p` and hands the outcome to `cb`: a transport error as the
// first argument, an error reported by the service or an unreadable answer as the second,
// otherwise the result as the third. At most one of the two errors is set.
void PelGameCenter::RequestAPI(const std::string& a, const JObjectRef& p, ApiCallback cb) {
  const std::string base = BASE_URL();
  if (base.empty()) {
    // The failure is delivered from a frame hook, so `cb` runs after this function has returned.
    // The id is shared because it is known only once AddHook returns, while the hook needs it to
    // remove itself.
    auto hook = std::make_shared<engine::Frame::HookId>();
    *hook = engine::Frame::AddHook(engine::Frame::Phase::AfterUpdate, [hook, cb = std::move(cb)] {
      engine::Frame::RemoveHook(*hook);
      cb(std::string("No game-centre address in the build settings"), std::nullopt, JTokenRef());
    });
    return;
  }
  engine::WebForm form;
  form.AddField("A", a);
  form.AddField("P", p ? p->ToString() : std::string("{}"));
  engine::WebRequestOptions options;
  options.timeout = RequestTimeout;
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Post(base + "/api", form, options);
  // Holding the request in its own callback keeps it alive after this function returns.
  request->SetOnDone([request, a, cb = std::move(cb)](engine::WebRequest& done) {
    try {
      if (!done.error().empty()) {
        cb(done.error(), std::nullopt, JTokenRef());
        return;
      }
      JObjectRef answer = JObject::OptParse(done.text(), JObjectRef());
      if (!answer) {
        cb(std::nullopt, std::string("Response format error!"), JTokenRef());
        return;
      }
      if (auto error = (*answer)["E"]->GetString()) {
        cb(std::nullopt, *error, JTokenRef());
        return;
      }
      cb(std::nullopt, std::nullopt, (*answer)["P"]);
    } catch (const std::exception& error) {
      engine::Log::Error("[PelGameCenter] ", a, " answer failed: ", error.what());
    }
  });
}

void PelGameCenter::CheckFeedbackRedPoint(const std::string& /*uid*/, std::function<void(bool)> cb) {
  JObjectRef p = Make<JObject>();
  p->Add("appId", appConfig_ ? appConfig_->AppID() : std::string());
  p->Add("udid", appConfig_ ? appConfig_->UDID() : std::string());
  p->Add("uid", curUid_.value_or(""));
  RequestAPI("Feedback.RedPoint", p,
             [cb = std::move(cb)](const std::optional<std::string>&, const std::optional<std::string>&,
                                  const JTokenRef& result) {
               // Either kind of error leaves the result empty, which counts as no red point.
               if (cb) cb(result && result->OptBool(false));
             });
}

void PelGameCenter::SendLogs() {
  // Only one report is in flight at a time; records added meanwhile wait in logList.
  if (sendingList || logList.empty()) return;
  if (BASE_URL().empty()) {
    // A build without a game centre keeps its records queued (and stored) for a build that has one.
    static bool told = false;
    if (!told)
      engine::Log::Info(
          "[PelGameCenter] the build settings name no game centre (Services.GameCenter); records stay "
          "queued");
    told = true;
    return;
  }
  // A queue that grew while the service was out of reach goes in several reports: sent whole, it
  // could be larger than the service takes, be refused every time and never be delivered.
  const auto batchEnd = logList.begin() + static_cast<std::ptrdiff_t>(BatchLength(logList));
  // The batch is copied before the erase invalidates batchEnd. Storage needs no update, since it
  // already holds these records followed by the rest.
  sendingList = Records(logList.begin(), batchEnd);
  logList.erase(logList.begin(), batchEnd);
  JArrayRef logs = ToArray(*sendingList);

  JObjectRef p = Make<JObject>();
  p->Add("logs", JTokenRef(logs));
  p->Add("time", Now());
  // The application and device details go only with a batch that opens a session; the other
  // records refer to their session by its id.
  const bool hasOpen = std::any_of(sendingList->begin(), sendingList->end(), [](const JObjectRef& record) {
    return (*record)["type"]->OptString() == "open";
  });
  if (hasOpen) {
    const std::string appId = appConfig_ ? appConfig_->AppID() : std::string();
    if (appId.empty()) {
      // The batch stays in flight, so nothing more is reported in this run; it stays stored.
      engine::Log::Error("[PelGameCenter] Report failed: AppID is null");
      return;
    }
    // A non-empty id implies that appConfig_ is set, so it is used without a test from here on.
    p->Add("appId", appId);
    p->Add("pkgType", appConfig_->PkgType());
    p->Add("pkgVersion", appConfig_->PkgVersion());
    p->Add("udid", appConfig_->UDID());
    JObjectRef info = appConfig_->DeviceInfo();
    p->Add("info", info ? JTokenRef(info) : JTokenRef(Make<JObject>()));
  }
  RequestAPI("Client.Report", p, OnReportAnswer);
}

void PelGameCenter::OnReportAnswer(const std::optional<std::string>& error,
                                   const std::optional<std::string>& serviceError, const JTokenRef& result) {
  if (!sendingList) return;  // the state was reset while the report was under way
  if (error) {
    engine::Log::Error("[PelGameCenter] Report failed: ", *error);
    // A transport failure puts the batch back in front of the records added since, which keeps the
    // order; the stored queue already reads that way.
    Records requeued = std::move(*sendingList);
    requeued.insert(requeued.end(), logList.begin(), logList.end());
    logList = std::move(requeued);
    sendingList.reset();
    // The wait doubles with each failure in a row up to the maximum: a first step of 5 and a
    // maximum of 30 would give 5, 10, 20, 30, 30.
    retryStep_ = retryStep_ <= 0 ? RetryFirstSeconds : std::min(retryStep_ * 2, RetryMaxSeconds);
    retryWait_ = retryStep_;
    return;
  }
  retryStep_ = 0;
  retryWait_ = 0;
  if (serviceError) engine::Log::Error("[PelGameCenter] Report error: ", *serviceError);
  // An answer ends the batch even when it is a refusal or unreadable: the records leave the stored
  // queue and are not sent again.
  sendingList.reset();
  StoreQueue();
  JObjectRef answer = result ? result->GetObject() : JObjectRef();
  if (!answer) return;
  // An answer without hbTime gives 0, which turns the heartbeat off.
  hbInterval = (*answer)["hbTime"]->OptInt(0);
  engine::PlayerPrefs::SetInt(Key(PREF_HB_INTERVAL), hbInterval);
  if (JObjectRef config = (*answer)["config"]->GetObject()) {
    Config = config;
    engine::PlayerPrefs::SetString(Key(PREF_CONFIG), config->ToString());
  }
  NotifySubscribers();
}

void PelGameCenter::NotifySubscribers() {
  // A subscriber may subscribe others: they hear the next notification.
  const std::vector<ConfigSubscriber> subscribers = OnConfigInited;
  for (const ConfigSubscriber& subscriber : subscribers) {
    if (subscriber) subscriber(Config);
  }
}

void PelGameCenter::Awake() {
  pauseListener_ = engine::Application::AddPauseListener([this](bool paused) { OnApplicationPause(paused); });
}

void PelGameCenter::Update() {
  // Unscaled time keeps these timers running when the game's time scale is 0.
  const float dt = engine::Time::unscaledDeltaTime();
  if (IsNetworkReachable()) {
    // The retry wait and the heartbeat timer advance only while the network is reachable; the
    // alive time below is kept regardless.
    if (retryWait_ > 0) retryWait_ -= dt;
    if (retryWait_ <= 0) SendLogs();
    if (hbInterval > 0) {
      lastHeartbeat += dt;
      if (lastHeartbeat >= static_cast<float>(hbInterval)) {
        lastHeartbeat = 0;
        JObjectRef p = Make<JObject>();
        p->Add("sessionId", sessionID.value_or(""));
        RequestAPI("Client.Alive", p, [](const auto&, const auto&, const auto&) {});
      }
    }
  }
  lastSetAlive += dt;
  if (lastSetAlive > ALIVE_INTERVAL) {
    lastSetAlive = 0;
    StoreAlive();
  }
}

void PelGameCenter::OnApplicationPause(bool paused) {
  if (paused) {
    StoreAlive();
  } else if (appConfig_) {
    // Init decides whether the time away was short enough to continue the session.
    Init(appConfig_);
  }
}

void PelGameCenter::OnDestroy() {
  engine::Application::RemovePauseListener(pauseListener_);
  StoreAlive();
  // After ResetProcessState a later Init may already have set another component here; that one is
  // left in place.
  if (instance_.get() == this) instance_.reset();
}

// Clears the state in memory but not the stored preferences, so the next Init takes up the session
// and queue as a new process would. Clearing appConfig_ is what makes that Init read them.
void PelGameCenter::ResetProcessState() {
  if (PelGameCenter* object = instance_.get()) engine::GameObject::Destroy(&object->gameObject());
  instance_.reset();
  OnConfigInited.clear();
  Config = Make<JObject>();
  appConfig_.reset();
  curUid_.reset();
  sessionID.reset();
  sessionStart = 0;
  hbInterval = 0;
  sendingList.reset();
  logList.clear();
  retryWait_ = 0;
  retryStep_ = 0;
  pendingView_ = nullptr;
}

}  // namespace PelPlugin
