/*
 * Forwards the plug-in interface to a Java object and brings its answers back. Start brings up the
 * JVM and makes sure the instance can be had before a JavaPlugin exists. Calls then go through
 * Ins() to that one shared instance. Results of the getters return directly, while results tied to
 * a callback id come later through the proxy that setCallback installs, so setCallback belongs
 * before the calls that expect such an answer.
 */
#include "client/native/JavaPlugin.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/java/JavaVm.h"

namespace PelPlugin {
namespace {

using engine::java::JavaArg;
using engine::java::JavaClass;
using engine::java::JavaObject;
using engine::java::JavaValue;

// Both names must match the Java side exactly, since classes are found by them at run time and the
// C++ compiler cannot check them.
constexpr const char* kPluginClass = "com.pelmora.NativePluginBase";
constexpr const char* kDelegateInterface = "com.pelmora.NativeDelegate";

const JavaObject& Ins() {
  return JavaPlugin::GetJavaIns();
}

}  // namespace

// The order matters: the plug-in class can be looked up only once the JVM runs. When the lookup
// fails the JVM is not stopped here, and the caller gets null with the reason.
std::unique_ptr<JavaPlugin> JavaPlugin::Start(const std::vector<std::filesystem::path>& classPath,
                                              std::string* error) {
  if (!engine::java::JavaVm::Start({.classPath = classPath, .jvmOptions = {}}, error)) return nullptr;
  if (!GetJavaIns()) {
    *error = std::string("no plug-in instance from ") + kPluginClass + ".ins() (see the log)";
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot reach it.
  return std::unique_ptr<JavaPlugin>(new JavaPlugin());
}

const JavaObject& JavaPlugin::GetJavaIns() {
  // Kept for the process on purpose, never destroyed: the JVM outlives every static object.
  static JavaObject* ins = new JavaObject();
  // A failed lookup leaves the object empty, so the next call tries again; once filled, it is
  // returned without another lookup.
  if (!*ins) {
    if (const JavaClass plugin = JavaClass::Find(kPluginClass))
      *ins = plugin.CallStaticObject("ins", kPluginClass);
  }
  return *ins;
}

// Replaces the receiver of the plug-in's answers. With a null receiver no new proxy is made, but
// the plug-in is still told, so it does not keep using the former delegate.
void JavaPlugin::setCallback(std::shared_ptr<NativeCallbackReceiver> receiver) {
  // The old proxy is dropped first, so answers still under way to the previous receiver are not
  // delivered while the new one is set up.
  delegate_ = engine::java::JavaProxy();
  if (receiver != nullptr) {
    // The lambda holds its own shared_ptr, so the receiver lives at least as long as the proxy
    // that calls it.
    delegate_ = engine::java::JavaProxy(
        kDelegateInterface, [receiver](const std::string& method, const std::vector<JavaValue>& args) {
          // A Java null arrives as "", which the receiver reads as no JSON object.
          if (method == "onCallback" && args.size() == 2) {
            // Java methods are told apart by name and argument count; a call matching neither case
            // is ignored. onCallback carries the id first and the content second.
            receiver->onCallback(args[0].As<int32_t>(), args[1].As<std::string>());
          } else if (method == "onEvent" && args.size() == 2) {
            receiver->onEvent(args[0].As<std::string>(), args[1].As<std::string>());
          }
        });
  }
  // The argument is declared as the interface, not as the proxy's own class, because the Java
  // method's signature names the interface.
  Ins().Call("setCallback", {JavaArg::Object(delegate_.object(), kDelegateInterface)});
}

void JavaPlugin::init(int32_t callbackId) {
  Ins().Call("init", {callbackId});
}

std::string JavaPlugin::getTDAppID() {
  return Ins().Call<std::string>("getTDAppID");
}

std::string JavaPlugin::getChannelName() {
  return Ins().Call<std::string>("getChannelName");
}

std::string JavaPlugin::getDeviceID() {
  return Ins().Call<std::string>("getDeviceID");
}

std::string JavaPlugin::getPkgType() {
  return Ins().Call<std::string>("getPkgType");
}

std::string JavaPlugin::getDeviceInfo() {
  return Ins().Call<std::string>("getDeviceInfo");
}

void JavaPlugin::initAds() {
  Ins().Call("initAds");
}

void JavaPlugin::showBannerAds(const std::string& placement) {
  Ins().Call("showBannerAds", {placement});
}

void JavaPlugin::hideBannerAds() {
  Ins().Call("hideBannerAds");
}

void JavaPlugin::showInterAds(const std::string& placement, int32_t startId, int32_t finishId) {
  Ins().Call("showInterAds", {placement, startId, finishId});
}

// A Java exception also comes back as false, so a failing plug-in looks like one with no video
// ready.
bool JavaPlugin::isVideoAdsReady(const std::string& placement) {
  return Ins().Call<bool>("isVideoAdsReady", {placement});
}

// The ids go over as Java ints and come back in onCallback, which is how the receiver tells the
// start of the advertisement from its finish.
void JavaPlugin::showVideoAds(const std::string& placement, int32_t startId, int32_t finishId) {
  Ins().Call("showVideoAds", {placement, startId, finishId});
}

void JavaPlugin::showNativeAds(const std::string& placement, const std::string& corners) {
  Ins().Call("showNativeAds", {placement, corners});
}

void JavaPlugin::hideNativeAds() {
  Ins().Call("hideNativeAds");
}

void JavaPlugin::showFloatAds(const std::string& placement, const std::string& corners) {
  Ins().Call("showFloatAds", {placement, corners});
}

void JavaPlugin::hideFloatAds() {
  Ins().Call("hideFloatAds");
}

// Returns before the outcome is known; it arrives later under callbackId.
void JavaPlugin::login(const std::string& extraJson, int32_t callbackId) {
  Ins().Call("login", {extraJson, callbackId});
}

void JavaPlugin::logout() {
  Ins().Call("logout");
}

void JavaPlugin::openUserCenter() {
  Ins().Call("openUserCenter");
}

// The order stays JSON text all the way, so a new field in it needs no change to the Java
// signature.
void JavaPlugin::order(const std::string& orderJson, int32_t callbackId) {
  Ins().Call("order", {orderJson, callbackId});
}

void JavaPlugin::restore(const std::string& orderJson, int32_t callbackId) {
  Ins().Call("restore", {orderJson, callbackId});
}

void JavaPlugin::quit() {
  Ins().Call("quit");
}

void JavaPlugin::openWebView(const std::string& url) {
  Ins().Call("openWebView", {url});
}

void JavaPlugin::review() {
  Ins().Call("review");
}

void JavaPlugin::initLeaderboard() {
  Ins().Call("initLeaderboard");
}

void JavaPlugin::showLeaderboard(const std::string& leaderboardId) {
  Ins().Call("showLeaderboard", {leaderboardId});
}

// The score crosses as a String, so the Java method must take a String and not a number.
void JavaPlugin::reportLeaderboard(const std::string& leaderboardId, const std::string& score) {
  Ins().Call("reportLeaderboard", {leaderboardId, score});
}

void JavaPlugin::share(const std::string& text, const std::string& imagePath, const std::string& url) {
  Ins().Call("share", {text, imagePath, url});
}

void JavaPlugin::vibrator(int32_t duration, int32_t amplitude) {
  Ins().Call("vibrator", {duration, amplitude});
}

// The C++ types choose the Java signature: int64_t becomes long and bool becomes boolean.
// Narrowing the time to int32_t would both look for a different method and overflow, as Unix
// milliseconds do not fit in 32 bits.
void JavaPlugin::localNotification(const std::string& title, const std::string& message,
                                   int64_t timeUnixMillis, bool repeatDaily) {
  Ins().Call("localNotification", {title, message, timeUnixMillis, repeatDaily});
}

void JavaPlugin::cleanNotification() {
  Ins().Call("cleanNotification");
}

}  // namespace PelPlugin
