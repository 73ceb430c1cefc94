/*
 * Fills one configuration record from three sources that arrive at different times. Load reads and
 * deciphers the packaged file and hands the result to Set, which also subscribes the record to the
 * game centre's configuration. SetNativeConfig and OnConfigInited later overlay their own fields
 * and keep the object they were given. The sources differ in what a missing key does: it resets a
 * native flag to false but leaves a server flag as it was.
 */
#include "client/ClientConfig.h"

#include "client/GameClientDefines.h"
#include "client/gamecenter/PelGameCenter.h"
#include "engine/core/Log.h"
#include "foundation/storage/DESUtil.h"
#include "foundation/update/UResources.h"

namespace PelPlugin {

using Data::Json::JObject;
using Data::Json::JObjectRef;
using Data::Json::Make;

// Both start as empty objects, so they can be read before either configuration has arrived.
ClientConfig::ClientConfig() : NativeConfig(Make<JObject>()), ServerConfig(Make<JObject>()) {}

std::shared_ptr<ClientConfig> ClientConfig::Load() {
  auto config = std::make_shared<ClientConfig>();
  const std::string name(FILE_NAME);
  const Update::AssetRead read = Update::UResources::LoadStreamingAsset(name);
  if (!read.ok()) {
    engine::Log::Error("[ClientConfig] ", name, " cannot be read (", read.error,
                       "); the client runs on the default configuration");
    // Still goes through Set, since that is where the record subscribes; returning without it
    // would cut the record off from the server configuration.
    config->Set(Make<JObject>());
    return config;
  }
  const auto plain = Security::DESUtil::DefaultDecrypt(read.text);
  if (!plain) {
    engine::Log::Error(
        "[ClientConfig] ", name,
        " cannot be deciphered with the build's DESKey; the client runs on the default configuration");
    config->Set(Make<JObject>());
    return config;
  }
  // Set takes a null object as an empty one, so the parse result needs no check here.
  config->Set(JObject::OptParse(*plain));
  return config;
}

void ClientConfig::Set(const JObjectRef& data) {
  const JObjectRef object = data ? data : Make<JObject>();
  Version = object["Version"]->OptString("");
  VersionCode = object["VersionCode"]->OptInt(0);
  TVMode = object["TVMode"]->OptBool(false);
  Log = object["Log"]->OptBool(false);
  ShowFPS = object["ShowFPS"]->OptBool(false);
  // The list holds a weak reference, so it does not keep the record alive. Each call of Set adds
  // another subscription.
  PelGameCenter::OnConfigInited.push_back([self = weak_from_this()](const JObjectRef& config) {
    if (auto record = self.lock()) record->OnConfigInited(config);
  });
}

void ClientConfig::SetNativeConfig(const JObjectRef& config) {
  if (!config) return;
  // Only this key falls back to its current value: a second configuration without "SupportPay"
  // turns a true flag back to false.
  TypeName = config["TypeName"]->OptString(TypeName);
  CanAutoLogin = config["CanAutoLogin"]->OptBool(false);
  SupportPay = config["SupportPay"]->OptBool(false);
  SupportQuit = config["SupportQuit"]->OptBool(false);
  SupportReview = config["SupportReview"]->OptBool(false);
  UseVesk = config["UseVesk"]->OptBool(false);
  VeskAppID = config["VeskAppID"]->OptString("");
  IsCorvane = config["IsCorvane"]->OptBool(false);
  NativeConfig = config;
}

void ClientConfig::OnConfigInited(const JObjectRef& config) {
  if (config) {
    SupportIAP = config["SupportIAP"]->OptBool(SupportIAP);
    SupportFeedback = config["SupportFeedback"]->OptBool(SupportFeedback);
    SupportUserCenter = config["SupportUserCenter"]->OptBool(SupportUserCenter);
    SupportCDKey = config["SupportCDKey"]->OptBool(SupportCDKey);
    SupportQRCode = config["SupportQRCode"]->OptBool(SupportQRCode);
    SupportShare = config["SupportShare"]->OptBool(SupportShare);
    SupportLeaderboard = config["SupportLeaderboard"]->OptBool(SupportLeaderboard);
    ShareURL = config["share_url"]->OptString(std::string(GameClient::Defines::PEL_GAME_SHARE_URL));
    // These two addresses are asked of the game centre, not read from the object passed in.
    CheckUpdateURL = PelGameCenter::CheckUpdateURL();
    FeedbackURL = PelGameCenter::FeedBackURL();
    AdHideTime = config["AdHideTime"]->GetArray();
    ServerConfig = config;
  }
  // Comes last, so the handler sees the new values.
  if (OnChange) OnChange();
}

// Version and VersionCode are left out, although Set reads them.
JObjectRef ClientConfig::ToJson() {
  JObjectRef json = Make<JObject>();
  json->Add("TVMode", TVMode);
  json->Add("Log", Log);
  json->Add("ShowFPS", ShowFPS);
  return json;
}

}  // namespace PelPlugin
