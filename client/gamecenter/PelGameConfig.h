#pragma once

#include <string>

#include "foundation/json/JObject.h"

namespace PelPlugin {

// The game's identity as the game-centre reporter learns it. Every read computes the value afresh.
class PelGameConfig {
 public:
  virtual ~PelGameConfig() = default;

  // The game's application id at the game centre.
  virtual std::string AppID() const = 0;
  // The device id.
  virtual std::string UDID() const = 0;
  // The package type.
  virtual std::string PkgType() const = 0;
  // The package version text.
  virtual std::string PkgVersion() const = 0;
  // A description of the device.
  virtual Data::Json::JObjectRef DeviceInfo() const = 0;
};

}  // namespace PelPlugin
