/*
 * Implements the native plug-in for a Linux desktop. Advertisements and purchases go to two owned
 * helpers, notifications to a scheduler shared by the process, and services the desktop lacks are
 * logged, with a null answer where the caller passed a callback id. No answer reaches the receiver
 * directly: Answer and Event append to one queue, and a host component in the scene calls Deliver
 * on each update. Callbacks therefore run after the call that caused them has returned, in the
 * order they were queued. The receiver has to be set before the first delivery, or the queued
 * entries are dropped.
 */
#include "client/native/DesktopPlugin.h"

#include "client/native/DesktopNotifications.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <fstream>
#include <thread>

#include "client/native/DesktopAds.h"
#include "client/native/DesktopShake.h"
#include "client/native/DesktopStore.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/MachineId.h"
#include "engine/device/Screen.h"
#include "engine/device/UrlOpener.h"
#include "foundation/json/JObject.h"
#include "foundation/storage/BuildSettings.h"
#include "foundation/storage/MD5Util.h"

namespace PelPlugin {

using Data::Json::JObject;
using Data::Json::JObjectRef;
using Data::Json::Make;

namespace {

// The answer of a plug-in that cannot carry the service: no object, which callers read as failure.
constexpr const char* kNoService = "null";

// Delivers the plug-in's queued answers in the frame update; kept across scene loads, made again
// when something destroyed it (a test's reset).
class DesktopPluginHost final : public engine::ComponentOf<DesktopPluginHost> {
 public:
  // Not owned. The host object survives scene loads and can outlast the plug-in, so ~DesktopPlugin
  // sets this to null and Update then does nothing.
  DesktopPlugin* plugin = nullptr;

 protected:
  void Update() override {
    if (plugin != nullptr) plugin->Deliver();
  }
};

std::string Setting(const char* key, const char* fallback) {
  return BuildSettings::Get("DesktopPlugin")[key]->OptString(fallback);
}

// Takes what follows the 12 characters of the key and strips the quotes: PRETTY_NAME="Example 1"
// gives Example 1. Without the file or the key, the result is the plain "Linux".
std::string OperatingSystem() {
  std::ifstream release("/etc/os-release");
  std::string line;
  while (std::getline(release, line)) {
    if (line.starts_with("PRETTY_NAME=")) {
      std::string name = line.substr(12);
      name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
      return name;
    }
  }
  return "Linux";
}

// sysconf gives -1 for a value it cannot tell, and the result is then 0. The page count is widened
// before the multiplication so that the byte total fits: 2097152 pages of 4096 bytes give 8192.
int64_t MemoryMiB() {
  const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? static_cast<int64_t>(pages) * size / (1024 * 1024) : 0;
}

}  // namespace

DesktopPlugin::DesktopPlugin()
    : ads_(std::make_unique<DesktopAds>(*this)), store_(std::make_unique<DesktopStore>(*this)) {}
DesktopPlugin::~DesktopPlugin() {
  if (auto* host = static_cast<DesktopPluginHost*>(host_.get())) host->plugin = nullptr;
}

// Called for each queued entry, not once at the start. If the host has been destroyed, the next
// answer makes a new one, which also delivers what was still waiting.
void DesktopPlugin::EnsureHost() {
  if (host_) return;
  engine::GameObject* object = engine::GameObject::Create("DesktopPlugin(AUTO)");
  engine::GameObject::DontDestroyOnLoad(object);
  auto* host = object->AddComponent<DesktopPluginHost>();
  host->plugin = this;
  host_ = host;
}

void DesktopPlugin::Answer(int32_t id, std::string content) {
  // A negative id stands for a caller who wants no answer, so nothing is queued.
  if (id < 0) return;
  pending_.push_back({false, id, {}, std::move(content)});
  EnsureHost();
}

void DesktopPlugin::Event(std::string name, std::string content) {
  // The id is unused for an event; Deliver goes by the first field and passes the name on instead.
  pending_.push_back({true, 0, std::move(name), std::move(content)});
  EnsureHost();
}

void DesktopPlugin::Deliver() {
  std::deque<Pending> batch;
  // The queue is emptied before any callback runs. A callback that makes the plug-in answer again
  // adds to the new queue, which waits for the next update, so this loop ends and its container
  // does not change under it.
  batch.swap(pending_);
  for (const Pending& p : batch) {
    if (receiver_ == nullptr) {
      engine::Log::Error("[DesktopPlugin] no callback object set; an answer is dropped");
      continue;
    }
    // A callback that throws must not take the answers after it down with it.
    try {
      if (p.event) {
        receiver_->onEvent(p.name, p.content);
      } else {
        receiver_->onCallback(p.id, p.content);
      }
    } catch (const std::exception& error) {
      engine::Log::Error("[DesktopPlugin] the callback of ", p.event ? p.name : std::to_string(p.id),
                         " failed: ", error.what());
    }
  }
}

// Setting the first object, or the same one again, leaves queued answers alone. Replacing a set
// object, even with null, drops them.
void DesktopPlugin::setCallback(std::shared_ptr<NativeCallbackReceiver> receiver) {
  // A new callback object is a new client, whose callback ids start again at 1: answers still due
  // to the old one's calls would reach the new one's callbacks of the same ids, so they go.
  if (receiver_ != nullptr && receiver != receiver_) {
    pending_.clear();
    // Clearing the queue is not enough: an overlay still on screen would answer later with an id
    // of the old client.
    ads_->Abandon();
    store_->Abandon();
  }
  receiver_ = std::move(receiver);
}

void DesktopPlugin::init(int32_t callbackId) {
  JObjectRef answer = Make<JObject>();
  answer->Add("Config", BuildSettings::Get("NativeConfig")->OptObject());
  Answer(callbackId, answer->ToString());
}

std::string DesktopPlugin::getTDAppID() {
  return BuildSettings::Get("AppIds")["Analytics"]->OptString("");
}
std::string DesktopPlugin::getChannelName() {
  return Setting("ChannelName", "desktop");
}
std::string DesktopPlugin::getPkgType() {
  return Setting("PkgType", "desktop");
}

std::string DesktopPlugin::getDeviceID() {
  // The machine id identifies the machine to anyone; the game's id is a digest of it, written like
  // a phone's device id.
  const std::string machine = engine::MachineId::Read();
  // With no machine id the result is empty. A digest of empty text would give all such machines
  // the same id.
  if (machine.empty()) return {};
  // The digest's 32 hex digits are cut into groups of 8, 4, 4, 4 and 12:
  // 0123456789abcdef0123456789abcdef becomes 01234567-89ab-cdef-0123-456789abcdef.
  const std::string d = Security::MD5Util::GetMD5(machine);
  return d.substr(0, 8) + "-" + d.substr(8, 4) + "-" + d.substr(12, 4) + "-" + d.substr(16, 4) + "-" +
         d.substr(20);
}

std::string DesktopPlugin::getDeviceInfo() {
  JObjectRef info = Make<JObject>();
  // Zeroed first, so the fields read as empty strings if uname fails.
  utsname system{};
  uname(&system);
  info->Add("OS", OperatingSystem());
  info->Add("Kernel", std::string(system.sysname) + " " + system.release);
  info->Add("Arch", std::string(system.machine));
  // The standard library returns 0 here when the number of processors is not known.
  info->Add("CPUCount", static_cast<int32_t>(std::thread::hardware_concurrency()));
  info->Add("MemoryMB", MemoryMiB());
  info->Add("ScreenWidth", engine::Screen::width());
  info->Add("ScreenHeight", engine::Screen::height());
  return info->ToString();
}

void DesktopPlugin::initAds() {
  ads_->Init();
}
void DesktopPlugin::showBannerAds(const std::string& placement) {
  ads_->ShowBanner(placement);
}
void DesktopPlugin::hideBannerAds() {
  ads_->HideBanner();
}
void DesktopPlugin::showInterAds(const std::string& placement, int32_t startId, int32_t finishId) {
  ads_->ShowInterstitial(placement, startId, finishId);
}
bool DesktopPlugin::isVideoAdsReady(const std::string& placement) {
  return ads_->IsVideoReady(placement);
}
void DesktopPlugin::showVideoAds(const std::string& placement, int32_t startId, int32_t finishId) {
  ads_->ShowVideo(placement, startId, finishId);
}
void DesktopPlugin::showNativeAds(const std::string& placement, const std::string& corners) {
  ads_->ShowPanel(DesktopAds::Panel::Native, placement, corners);
}
void DesktopPlugin::hideNativeAds() {
  ads_->HidePanel(DesktopAds::Panel::Native);
}
void DesktopPlugin::showFloatAds(const std::string& placement, const std::string& corners) {
  ads_->ShowPanel(DesktopAds::Panel::Float, placement, corners);
}
void DesktopPlugin::hideFloatAds() {
  ads_->HidePanel(DesktopAds::Panel::Float);
}

// Still answers, so a caller waiting for its login callback hears of the failure instead of
// waiting on.
void DesktopPlugin::login(const std::string& /*extraJson*/, int32_t callbackId) {
  engine::Log::Info("[DesktopPlugin] no platform login on the desktop");
  Answer(callbackId, kNoService);
}
void DesktopPlugin::logout() {
  engine::Log::Info("[DesktopPlugin] no platform login on the desktop: nothing to log out of");
}
void DesktopPlugin::openUserCenter() {
  engine::Log::Info("[DesktopPlugin] no platform user centre on the desktop");
}
void DesktopPlugin::order(const std::string& orderJson, int32_t callbackId) {
  // Tested before the store is touched. A disabled store answers with null through the queue, the
  // same way a failed login does.
  if (!DesktopStore::Enabled()) {
    engine::Log::Info("[DesktopPlugin] the test store is off in this build: the order fails");
    Answer(callbackId, kNoService);
    return;
  }
  store_->Show(DesktopStore::Request::Order, orderJson, callbackId);
}
void DesktopPlugin::restore(const std::string& orderJson, int32_t callbackId) {
  if (!DesktopStore::Enabled()) {
    engine::Log::Info("[DesktopPlugin] the test store is off in this build: nothing to restore");
    Answer(callbackId, kNoService);
    return;
  }
  store_->Show(DesktopStore::Request::Restore, orderJson, callbackId);
}

void DesktopPlugin::quit() {
  engine::Application::Quit();
}
void DesktopPlugin::openWebView(const std::string& url) {
  engine::UrlOpener::Open(url);
}
void DesktopPlugin::review() {
  engine::Log::Info("[DesktopPlugin] no store review on the desktop");
}
void DesktopPlugin::initLeaderboard() {
  engine::Log::Info("[DesktopPlugin] no leaderboards on the desktop");
}
void DesktopPlugin::showLeaderboard(const std::string& leaderboardId) {
  engine::Log::Info("[DesktopPlugin] no leaderboards on the desktop: ", leaderboardId, " is not shown");
}
void DesktopPlugin::reportLeaderboard(const std::string& leaderboardId, const std::string& score) {
  engine::Log::Info("[DesktopPlugin] no leaderboards on the desktop: ", leaderboardId, " ", score,
                    " is not sent");
}
void DesktopPlugin::share(const std::string& /*text*/, const std::string& /*imagePath*/,
                          const std::string& /*url*/) {
  engine::Log::Info("[DesktopPlugin] no share sheet on the desktop");
}
// Both values are forced into range before use: a duration of 10 counts as 30 and becomes 0.03,
// one of 5000 becomes 1.0, and an amplitude of 0 is raised to 1.
void DesktopPlugin::vibrator(int32_t duration, int32_t amplitude) {
  DesktopShake::Start(static_cast<float>(std::clamp(duration, 30, 1000)) / 1000.0f,
                      static_cast<float>(std::clamp(amplitude, 1, 255)));
}
void DesktopPlugin::localNotification(const std::string& title, const std::string& message,
                                      int64_t timeUnixMillis, bool repeatDaily) {
  // The plug-in's own record keeps the time as it was passed in, while the scheduler may move a
  // daily one ahead. Showing a notification does not remove it from this list.
  notifications_.push_back({title, message, timeUnixMillis, repeatDaily});
  DesktopNotifications::Ins().Schedule(title, message, timeUnixMillis, repeatDaily);
}
void DesktopPlugin::cleanNotification() {
  // Both lists are emptied together to stay in step. The scheduler belongs to the process, so this
  // also cancels what was scheduled there by anyone else.
  notifications_.clear();
  DesktopNotifications::Ins().CancelAll();
}

}  // namespace PelPlugin
