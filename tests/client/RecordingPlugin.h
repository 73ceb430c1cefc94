/*
 * Test double for the native plug-in interface. Apart from BackendName, its overrides append a
 * line of text to a journal the test owns and start nothing on the platform. Calls that are
 * answered later carry integer callback ids; the test passes such an id back with a text through
 * the receiver that setCallback stored, so setCallback must come before Answer or Event. Calls
 * that return a value give a fixed string or a public field, which a test may change between
 * calls.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/native/NativePlugin.h"

namespace PelPlugin::test {

// A plug-in that writes every call it gets to a journal ("showInterAds(game_over,-1,2)") and
// answers only when the test says so, through the callback object it was handed.
class RecordingPlugin final : public NativePlugin {
 public:
  // The journal is borrowed, not owned: it must not be null and must outlive the plug-in, since
  // later calls still write to it.
  explicit RecordingPlugin(std::vector<std::string>* journal) : journal_(journal) {}

  std::string deviceId = "plugin-device";
  std::string deviceInfo = R"({"OS":"test"})";
  bool videoReady = true;
  // Null until setCallback runs; Answer and Event use it without a check.
  std::shared_ptr<NativeCallbackReceiver> receiver;

  // The id is passed on as it is, so a test can also answer an id twice or one that was never
  // handed out.
  void Answer(int32_t id, const std::string& content) { receiver->onCallback(id, content); }
  void Event(const std::string& name, const std::string& content) { receiver->onEvent(name, content); }

  std::string BackendName() const override { return "recording"; }
  void setCallback(std::shared_ptr<NativeCallbackReceiver> r) override {
    receiver = std::move(r);
    Note("setCallback");
  }
  void init(int32_t id) override { Note("init(" + std::to_string(id) + ")"); }
  // The comma operator writes the journal entry first and then yields the string as the result.
  std::string getTDAppID() override { return Note("getTDAppID"), "td-app"; }
  std::string getChannelName() override { return Note("getChannelName"), "channel"; }
  std::string getDeviceID() override { return Note("getDeviceID"), deviceId; }
  std::string getPkgType() override { return Note("getPkgType"), "pkg"; }
  std::string getDeviceInfo() override { return Note("getDeviceInfo"), deviceInfo; }
  void initAds() override { Note("initAds"); }
  void showBannerAds(const std::string& p) override { Note("showBannerAds(" + p + ")"); }
  void hideBannerAds() override { Note("hideBannerAds"); }
  // Both ids are written after the placement in the order received, and a missing callback shows
  // as -1.
  void showInterAds(const std::string& p, int32_t s, int32_t f) override {
    Note(Call("showInterAds", p, s, f));
  }
  bool isVideoAdsReady(const std::string& p) override {
    return Note("isVideoAdsReady(" + p + ")"), videoReady;
  }
  void showVideoAds(const std::string& p, int32_t s, int32_t f) override {
    Note(Call("showVideoAds", p, s, f));
  }
  void showNativeAds(const std::string& p, const std::string& c) override {
    Note("showNativeAds(" + p + "," + c + ")");
  }
  void hideNativeAds() override { Note("hideNativeAds"); }
  void showFloatAds(const std::string& p, const std::string& c) override {
    Note("showFloatAds(" + p + "," + c + ")");
  }
  void hideFloatAds() override { Note("hideFloatAds"); }
  void login(const std::string& e, int32_t id) override {
    Note("login(" + e + "," + std::to_string(id) + ")");
  }
  void logout() override { Note("logout"); }
  void openUserCenter() override { Note("openUserCenter"); }
  void order(const std::string& o, int32_t id) override {
    Note("order(" + o + "," + std::to_string(id) + ")");
  }
  void restore(const std::string& o, int32_t id) override {
    Note("restore(" + o + "," + std::to_string(id) + ")");
  }
  void quit() override { Note("quit"); }
  void openWebView(const std::string& url) override { Note("openWebView(" + url + ")"); }
  void review() override { Note("review"); }
  void initLeaderboard() override { Note("initLeaderboard"); }
  void showLeaderboard(const std::string& id) override { Note("showLeaderboard(" + id + ")"); }
  void reportLeaderboard(const std::string& id, const std::string& s) override {
    Note("reportLeaderboard(" + id + "," + s + ")");
  }
  void share(const std::string& t, const std::string& i, const std::string& u) override {
    Note("share(" + t + "," + i + "," + u + ")");
  }
  void vibrator(int32_t d, int32_t a) override {
    Note("vibrator(" + std::to_string(d) + "," + std::to_string(a) + ")");
  }
  // The flag is spelled out as true or false, as std::to_string would turn it into 1 or 0.
  void localNotification(const std::string& t, const std::string& m, int64_t time, bool repeat) override {
    Note("localNotification(" + t + "," + m + "," + std::to_string(time) + "," + (repeat ? "true" : "false") +
         ")");
  }
  void cleanNotification() override { Note("cleanNotification"); }

 private:
  static std::string Call(const char* name, const std::string& p, int32_t s, int32_t f) {
    return std::string(name) + "(" + p + "," + std::to_string(s) + "," + std::to_string(f) + ")";
  }
  // Tests compare these texts exactly and count them, so a change to a call's format, or an extra
  // entry, breaks their expectations.
  void Note(const std::string& call) { journal_->push_back(call); }
  std::vector<std::string>* journal_;
};

}  // namespace PelPlugin::test
