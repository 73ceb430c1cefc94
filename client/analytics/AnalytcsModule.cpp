/*
 * Reports the game's sessions, account and events to two receivers: the game centre, which queues
 * its own records, and the analytics service in use at the time of the call. Init prepares the
 * game centre before it sets the account, because the login record carries the session id chosen
 * there. Named events go only to the analytics service, valid days only to the game centre.
 */
#include "client/analytics/AnalytcsModule.h"

#include <memory>

#include "client/Client.h"
#include "client/GameClientDefines.h"
#include "client/analytics/AnalyticsService.h"
#include "client/gamecenter/PelGameCenter.h"
#include "client/native/NativeModule.h"
#include "foundation/update/UpdateManager.h"

namespace PelPlugin {

using Data::Json::JObject;
using Data::Json::JObjectRef;
using Data::Json::JTokenRef;
using Data::Json::Make;

std::string AnalytcsModule::PelGameConfig::AppID() const {
  return GameClient::Defines::PEL_GAME_CENTER_APPID();
}

std::string AnalytcsModule::PelGameConfig::UDID() const {
  return NativeModule::GetDeviceID();
}

std::string AnalytcsModule::PelGameConfig::PkgType() const {
  return NativeModule::GetPkgType();
}

std::string AnalytcsModule::PelGameConfig::PkgVersion() const {
  // Without a client or its configuration the first part is 0, for example "0.3" with patch 3.
  const int32_t versionCode = Client::Ins && Client::Ins->Config ? Client::Ins->Config->VersionCode : 0;
  return std::to_string(versionCode) + "." + std::to_string(Update::UpdateManager::Ins().PatchVersionCode());
}

JObjectRef AnalytcsModule::PelGameConfig::DeviceInfo() const {
  return NativeModule::GetDeviceInfo();
}

void AnalytcsModule::Init(std::function<void()> cb) {
  PelGameCenter::Init(std::make_shared<PelGameConfig>());
  OnStart();
  SetAccount(NativeModule::GetDeviceID(), "none");
  cb();
}

void AnalytcsModule::OnStart() {
  const std::string appId = NativeModule::GetTDAppID();
  const std::string channel = NativeModule::GetChannelName();
  AnalyticsService::Current().StartSession(appId, channel);
}

void AnalytcsModule::OnEnd() {
  AnalyticsService::Current().EndSession();
}

void AnalytcsModule::SetAccount(const std::string& id, const std::string& name) {
  PelGameCenter::SetAccount(id, name);
  AnalyticsService& service = AnalyticsService::Current();
  service.SetAccount(id);
  service.SetAccountName(name);
}

void AnalytcsModule::SetValid() {
  PelGameCenter::SetTodayValid();
}

void AnalytcsModule::Event(const std::string& id, const std::string& /*label*/, const JObjectRef& param) {
  // Stays empty when no parameters were given; parameters that are all null give an empty object
  // instead.
  JObjectRef sent;
  if (param) {
    sent = Make<JObject>();
    for (const auto& member : param->Members()) {
      const JTokenRef& value = member.value;
      // The service takes only strings and numbers, so {"level":2,"win":true,"x":null} goes out as
      // {"level":2,"win":"True"}.
      if (!value || value->IsNone() || value->IsNull()) continue;
      if (value->IsString() || value->IsNumber()) {
        sent->Add(member.key.Str(), value);
      } else {
        sent->Add(member.key.Str(), value->ToString());
      }
    }
  }
  AnalyticsService::Current().SendEvent(id, sent);
}

}  // namespace PelPlugin
