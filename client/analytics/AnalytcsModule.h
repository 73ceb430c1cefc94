#pragma once

#include <string>

#include "client/BaseModule.h"
#include "client/gamecenter/PelGameConfig.h"
#include "foundation/json/JObject.h"

namespace PelPlugin {

// Analytics (module 4): starts the game-centre reporting with this game's identity, runs the
// analytics service's session (started at Init and at every resume, ended at every pause), sets
// the account, records valid days of play and sends named events.
class AnalytcsModule final : public BaseModule {
 public:
  // The game's identity at the game centre, read afresh on every access.
  class PelGameConfig final : public PelPlugin::PelGameConfig {
   public:
    // The build's game-centre application id.
    std::string AppID() const override;
    // The device id.
    std::string UDID() const override;
    // The plug-in's package type.
    std::string PkgType() const override;
    // "<version code>.<patch version code>", e.g. "12.3", or "12.0" without a patch.
    std::string PkgVersion() const override;
    // The plug-in's device description.
    Data::Json::JObjectRef DeviceInfo() const override;
  };

  // Starts game-centre reporting, the analytics session, and sets the account to the device id
  // with the name "none"; completes at once.
  void Init(std::function<void()> cb) override;
  void Ready() override {}
  void Destroy() override {}

  // The application came back / went to the background.
  void OnStart();
  void OnEnd();

  // Tells the game centre and the analytics service (the id, then the name).
  void SetAccount(const std::string& id, const std::string& name);
  // The player really played today (the round-end screen opened).
  void SetValid();
  // Sends event `id`. Strings and numbers among `param`'s values go as they are; any other value
  // goes as its text (a boolean as True or False); a missing or null value is left out. `label`
  // is not sent.
  void Event(const std::string& id, const std::string& label, const Data::Json::JObjectRef& param);
};

}  // namespace PelPlugin
