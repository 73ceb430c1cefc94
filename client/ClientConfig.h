#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/json/IToJson.h"
#include "foundation/json/JArray.h"
#include "foundation/json/JObject.h"

namespace PelPlugin {

// Something a packaged build configuration can be applied to.
class IBuildConfig {
 public:
  virtual ~IBuildConfig() = default;
  virtual void Set(const Data::Json::JObjectRef& data) = 0;
};

// The client's configuration, filled from three sources: the packaged, enciphered "Config.json"
// (Load/Set), the native configuration the plug-in answers its "init" call with
// (SetNativeConfig), and the server configuration the game centre sends (OnConfigInited). Every
// key is optional; a missing key, or one of the wrong kind, takes the default of its source.
class ClientConfig final : public IBuildConfig,
                           public Data::Json::IToJson,
                           public std::enable_shared_from_this<ClientConfig> {
 public:
  // The packaged file, a name among the streaming assets.
  static constexpr std::string_view FILE_NAME = "Config.json";

  // From Config.json.
  std::string Version;
  int32_t VersionCode = 0;
  bool TVMode = false;
  bool Log = false;
  bool ShowFPS = false;

  // From the server configuration.
  bool SupportIAP = false;
  bool SupportFeedback = true;
  bool SupportUserCenter = true;
  bool SupportCDKey = false;
  bool SupportQRCode = false;
  bool SupportShare = true;
  bool SupportLeaderboard = false;
  std::string CheckUpdateURL;  // set by the game centre with the server configuration
  std::string FeedbackURL;     // likewise
  std::string ShareURL;
  Data::Json::JArrayRef AdHideTime;  // empty when the server sent none

  // From the native configuration.
  std::string TypeName = "test";
  bool CanAutoLogin = false;
  bool SupportPay = false;
  bool SupportQuit = false;
  bool SupportReview = false;
  bool UseVesk = false;
  std::string VeskAppID;
  bool IsCorvane = false;

  // Called after every server configuration.
  std::function<void()> OnChange;
  Data::Json::JObjectRef NativeConfig;
  Data::Json::JObjectRef ServerConfig;

  ClientConfig();

  // Reads Config.json from the streaming assets, deciphers it with the build's DES key and applies
  // it. A file that cannot be read or deciphered leaves every field at its default, with one error
  // line logged; a deciphered text that is not a JSON object does so silently.
  static std::shared_ptr<ClientConfig> Load();

  // Applies the Config.json keys and subscribes the record to the game centre's configuration
  // (a record that is not held by a shared_ptr, or is gone, hears nothing).
  void Set(const Data::Json::JObjectRef& data) override;
  // Applies the native keys and keeps the object. "TypeName" keeps the current value when missing;
  // every flag falls back to false.
  void SetNativeConfig(const Data::Json::JObjectRef& config);
  // Applies the server keys (each flag keeps its current value when missing) and keeps the object,
  // then calls OnChange, whether or not a configuration was given.
  void OnConfigInited(const Data::Json::JObjectRef& config);

  // {"TVMode", "Log", "ShowFPS"} with the current values.
  Data::Json::JObjectRef ToJson() override;
};

}  // namespace PelPlugin
